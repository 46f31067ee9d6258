#pragma once

#include <set>

#include "bake/yaml/source_library.h"

namespace zentrox::bake {

struct Expansion {
    Value value;
    std::set<std::string> files;  ///< the source and everything it included
};

/// Resolves the includes, variables, conditions and loops of one YAML source; docs/content.md describes them.
/// Throws `BakeError` with the file and line of the fault, and those of the includes that led there.
Expansion Expand(SourceLibrary& library, const std::string& file);

/// Lays `local` over `base`: maps merge deeply, a null removes the key that it covers, and anything else replaces.
void MergeOver(Value& base, Value local);

}  // namespace zentrox::bake
