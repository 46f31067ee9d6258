#pragma once

#include "engine/scene/component.h"
#include "engine/scene/scenes.h"

namespace zentrox {

/// A manager of which a scene holds one. It registers as it is created, and a second one removes itself.
///
/// Set up in `Initialize`. An override of `OnCreate` or `OnDestroy` calls this class's.
template <class T>
class SingletonBehaviour : public Component {
public:
    /// Empty when there is none. Until a search has once failed, this also finds a manager whose turn to be created
    /// has not come yet, and creates it early.
    static Ref<T> Instance() {
        if (!_instance && !_notFound) {
            if (const Ref<SingletonBehaviour> found = Scenes::Find<SingletonBehaviour>()) {
                Scenes::CreateEarly(*found);
            }
            _notFound = !_instance;
        }
        return _instance;
    }

    /// These never search.
    static Ref<T> InstanceIfExist() { return _instance; }
    static bool isExists() { return static_cast<bool>(_instance); }
    static bool isExistsAndActive() { return _instance && _instance->isActiveAndEnabled(); }

    bool isAwaked() const { return isCreated(); }
    bool isObjectAlive() const { return _isObjectAlive; }

protected:
    /// Once, as this object becomes the instance.
    virtual void Initialize() {}

    void OnCreate() override {
        _isObjectAlive = true;
        if (_instance) {
            Log::Warning("{0} deleted", name());
            SetEnabled(false);
            Destroy(this);
            return;
        }
        _instance = static_cast<T*>(this);
        Initialize();
    }

    void OnDestroy() override {
        _isObjectAlive = false;
        if (_instance.get() == this) {
            _instance = nullptr;
        }
    }

private:
    static inline Ref<T> _instance;
    static inline bool _notFound = false;

    bool _isObjectAlive = false;
};

}  // namespace zentrox
