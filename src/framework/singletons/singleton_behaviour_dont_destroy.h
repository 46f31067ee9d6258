#pragma once

#include "engine/core/text.h"
#include "engine/scene/component.h"
#include "engine/scene/scenes.h"

namespace zentrox {

/// A manager that outlasts scene changes, provided that its object has no parent. A second one quietly removes itself.
///
/// Set up in `Initialize`. An override of `OnDestroy` or `OnApplicationQuit` calls this class's.
template <class T>
class SingletonBehaviourDontDestroy : public Component {
public:
    /// Empty until the manager has been created.
    static Ref<T> Instance() { return instance; }
    static bool isExists() { return static_cast<bool>(instance); }

    /// The application is ending, or this object is a duplicate on its way out.
    bool isQuitting() const { return m_destroyPermission; }
    bool isObjectAlive() const { return _isObjectAlive; }

protected:
    /// Once, as this object becomes the instance.
    virtual void Initialize() {}

    void OnCreate() final {
        _isObjectAlive = true;
        if (instance) {
            m_destroyPermission = true;
            SetEnabled(false);
            Destroy(this);
            return;
        }
        instance = static_cast<T*>(this);
        Initialize();
        Scenes::MakePersistent(object());
    }

    void OnDestroy() override {
        _isObjectAlive = false;
        if (instance.get() == this) {
            Log::Info("{0} is Destroyed:{1}", name(), TypeName(typeid(T)));
            instance = nullptr;
        }
    }

    void OnApplicationQuit() override { m_destroyPermission = true; }

private:
    static inline Ref<T> instance;

    bool _isObjectAlive = false;
    bool m_destroyPermission = false;
};

}  // namespace zentrox
