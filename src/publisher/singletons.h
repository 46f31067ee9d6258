#pragma once

#include <mutex>
#include <string>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"

/// The publisher's layer: adverts, analytics, the partner feed, the device bridge and its own preference file. It calls
/// no game code; the game calls it.
namespace zentrox::plexcore {

/// Told once, as a singleton is made.
class ISingleton {
public:
    virtual ~ISingleton() = default;
    virtual void OnSingletonInit() {}
};

/// The class's name without its namespaces, as the layer's objects and log lines carry it.
inline std::string ShortTypeName(const std::type_info& type) {
    const std::string name = TypeName(type);
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

/// Makes the layer's singletons. A plain one needs a constructor without parameters that only this class may call.
class SingletonCreator {
public:
    template <class T>
    static T* CreateSingleton() {
        static_assert(!std::is_default_constructible_v<T>, "a singleton's constructor is for this class alone");
        T* made = new T();
        static_cast<ISingleton*>(made)->OnSingletonInit();
        return made;
    }

    /// One that a scene holds already is taken as it is; otherwise it gets a persistent object of its own.
    template <class T>
    static Ref<T> CreateSingletonMono() {
        if (const Ref<T> found = Scenes::Find<T>()) {
            return found;
        }
        const Ref<SceneObject> holder = SceneObject::Create("[Singleton]" + ShortTypeName(typeid(T)));
        Scenes::MakePersistent(*holder);
        const Ref<T> made = holder->AddComponent<T>();
        static_cast<ISingleton&>(*made).OnSingletonInit();
        return made;
    }
};

/// A plain object, made on first use under a lock.
template <class T>
class Singleton : public ISingleton {
public:
    static T& Instance() {
        const std::scoped_lock lock(_lock);
        if (!_instance) {
            _instance = SingletonCreator::CreateSingleton<T>();
        }
        return *_instance;
    }

    static void Dispose() {
        const std::scoped_lock lock(_lock);
        delete _instance;
        _instance = nullptr;
    }

private:
    static inline T* _instance = nullptr;
    static inline std::mutex _lock;
};

/// A component that the scenes hold or that is made on first use; it outlasts scene changes.
template <class T>
class SingletonMono : public Component, public ISingleton {
public:
    static Ref<T> Instance() {
        if (!_instance) {
            _instance = SingletonCreator::CreateSingletonMono<T>();
        }
        return _instance;
    }
    static bool isExists() { return static_cast<bool>(_instance); }

protected:
    void OnDestroy() override {
        if (_instance.get() == this) {
            _instance = nullptr;
        }
    }

private:
    static inline Ref<T> _instance;
};

}  // namespace zentrox::plexcore
