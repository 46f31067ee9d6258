#pragma once

#include <map>
#include <vector>

#include "engine/scene/component_base.h"

namespace zentrox {

/// The running components that have one hook, by priority and then in the order in which they joined.
class HookList {
public:
    HookList(Hook hook, std::string_view name, void (Component::*method)())
        : _hook(hook), _name(name), _method(method) {}

    Hook hook() const { return _hook; }
    void Add(Component& component);
    void Remove(Component& component);
    /// Components may join and leave meanwhile. One that joins is first called in the next pass, so that none is
    /// called twice.
    void CallAll();

private:
    /// A component that leaves makes a gap, which the next pass closes.
    struct Group {
        std::vector<Component*> components;
        size_t dueCount = 0;
        bool hasGaps = false;
    };

    uint32_t& PlaceOf(Component& component) const { return component._hookPlaces[static_cast<size_t>(_hook)]; }
    void CloseGaps(Group& group) const;

    Hook _hook;
    std::string_view _name;
    void (Component::*_method)();
    std::map<int, Group> _groups;
};

}  // namespace zentrox
