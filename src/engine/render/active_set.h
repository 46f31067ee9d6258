#pragma once

#include <map>

#include "engine/core/ref.h"

namespace zentrox {

/// The enabled components of one class, oldest first. They join in `OnEnable` and leave in `OnDisable`.
template <class T>
class ActiveSet {
public:
    static void Add(T& component) { Members()[component.instanceId()] = component; }
    static void Remove(const T& component) { Members().erase(component.instanceId()); }

    /// Good until the scene next changes.
    static std::vector<T*> List() {
        std::vector<T*> list;
        for (const auto& [id, member] : Members()) {
            list.push_back(&*member);
        }
        return list;
    }

private:
    static std::map<int, Ref<T>>& Members() {
        [[clang::no_destroy]] static std::map<int, Ref<T>> members;
        return members;
    }
};

}  // namespace zentrox
