/*
 * Keeps the registry that maps names to component classes, and numbers the slots of their cast
 * caches.
 */
#include "engine/scene/component_class.h"

#include <map>

namespace zentrox {
namespace {

std::map<std::string_view, const ComponentClass*>& Classes() {
    // Registrations run during static initialisation, in no fixed order between source files, so
    // the map is made on first use.
    static std::map<std::string_view, const ComponentClass*> classes;
    return classes;
}

}  // namespace

bool ComponentClass::Register(std::string_view name, const ComponentClass& componentClass) {
    // A name already taken keeps its first class, and the result is false.
    return Classes().emplace(name, &componentClass).second;
}

size_t ComponentClass::NextCastSlot() {
    static size_t slots = 0;
    return slots++;
}

const ComponentClass* ComponentClass::Find(std::string_view name) {
    const auto found = Classes().find(name);
    return found == Classes().end() ? nullptr : found->second;
}

}  // namespace zentrox
