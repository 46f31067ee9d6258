#pragma once

#include <map>
#include <string>
#include <string_view>

#include "bake/value.h"

namespace zentrox::bake {

/// The variables visible at one place in a source.
class Scope {
public:
    explicit Scope(const Scope* outer) : _outer(outer) {}

    void Set(const std::string& name, Value value) { _variables[name] = std::move(value); }

    /// Null when neither this scope nor an outer one has the name.
    const Value* Find(std::string_view name) const;

private:
    const Scope* _outer;
    std::map<std::string, Value, std::less<>> _variables;
};

/// Replaces `$name`, `$name.member`, `${expression}` and `$$`. A text that is one substitution and nothing else takes
/// the type of its value.
Value Substitute(std::string_view text, const Scope& scope);

/// The length of the `${...}` with which `text` starts, or 0 if it is never closed.
size_t ExpressionLength(std::string_view text);

}  // namespace zentrox::bake
