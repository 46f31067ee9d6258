/*
 * Stores each distinct name once in a set whose nodes never move, so equal names give equal
 * pointers.
 */
#include "engine/render/property_id.h"

#include <set>

namespace zentrox {

PropertyId::PropertyId(std::string_view name) {
    static std::set<std::string, std::less<>> names;
    const auto found = names.find(name);
    _name = found != names.end() ? &*found : &*names.emplace(name).first;
}

}  // namespace zentrox
