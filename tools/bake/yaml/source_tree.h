#pragma once

#include <string>
#include <vector>

#include "bake/value.h"

namespace zentrox::bake {

/// A YAML node as it was written, before expansion. Unlike the parser's own nodes it can be shared between threads.
struct SourceNode {
    enum class Type { Scalar, List, Map };

    const SourceNode* Find(std::string_view name) const;

    Type type = Type::Scalar;
    int line = 0;
    std::string key;  ///< when the parent is a map
    Value scalar;
    std::vector<SourceNode> children;
};

/// Parses YAML in which a `${...}` may stand unquoted anywhere, whatever it contains. `fileName` is for errors.
SourceNode ParseSource(const std::string& text, const std::string& fileName);

}  // namespace zentrox::bake
