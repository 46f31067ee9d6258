/*
 * Calls one hook on the listed components in order of priority, while letting those hooks add or
 * remove components without shifting the places still to be visited.
 */
#include "engine/scene/hook_list.h"

#include "engine/scene/component_class.h"

namespace zentrox {

void HookList::Add(Component& component) {
    Group& group = _groups[component.componentClass().priority];
    PlaceOf(component) = group.components.size();
    group.components.push_back(&component);
}

void HookList::Remove(Component& component) {
    Group& group = _groups[component.componentClass().priority];
    group.components[PlaceOf(component)] = nullptr;
    group.hasGaps = true;
}

void HookList::CloseGaps(Group& group) const {
    std::erase(group.components, nullptr);
    // From [A, null, C], C moves from place 2 to 1, and a later Remove relies on the stored place.
    for (size_t place = 0; place < group.components.size(); ++place) {
        PlaceOf(*group.components[place]) = place;
    }
    group.hasGaps = false;
}

void HookList::CallAll() {
    for (auto& [priority, group] : _groups) {
        if (group.hasGaps) {
            CloseGaps(group);
        }
        // Counts are taken for every group before the first hook runs. A priority first added
        // mid-pass has `dueCount` 0 and is skipped.
        group.dueCount = group.components.size();
    }
    for (auto& [priority, group] : _groups) {
        for (size_t place = 0; place < group.dueCount; ++place) {
            if (Component* component = group.components[place]) {
                Guarded(*component, _name, [&] { (component->*_method)(); });
            }
        }
    }
}

}  // namespace zentrox
