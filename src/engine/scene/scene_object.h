#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component_class.h"
#include "engine/scene/transform.h"

namespace zentrox {

/// A node of a scene. It owns its components and its children.
///
/// Look-ups take a class, a base class or an interface, and go in a fixed order: an object's components as they were
/// added, then its children depth first.
class SceneObject : public Referent {
public:
    /// Makes an empty, active object, under `parent` or at the top of the active scene.
    static Ref<SceneObject> Create(std::string name, Ref<Transform> parent = nullptr);

    /// For the engine, which places the object in a tree itself.
    explicit SceneObject(std::string name);

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// "Root/Child/Name"
    std::string path() const;

    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool HasTag(std::string_view tag) const { return _tag == tag; }

    int layer() const { return _layer; }
    void SetLayer(int layer);

    bool activeSelf() const { return _activeSelf; }
    /// The object and all its ancestors are active, and it is in a running scene.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    /// Runs the create, enable and disable hooks before it returns.
    void SetActive(bool active);
    /// Lies outside every scene, only to be cloned.
    bool isTemplate() const;

    Transform& transform() const { return *_transform; }
    /// Null at the top of a scene.
    SceneObject* parent() const { return _parent && _parent->_parent ? _parent : nullptr; }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return _children; }

    /// On an active object the create and enable hooks run before this returns.
    template <class T>
    Ref<T> AddComponent() {
        return static_cast<T&>(AddComponent(ComponentClass::Of<T>()));
    }

    Component& AddComponent(const ComponentClass& componentClass);

    template <class T>
    Ref<T> GetComponent() const {
        return Seen<T>(FindOwn(&Is<T>));
    }

    /// The object itself, then its ancestors.
    template <class T>
    Ref<T> GetComponentInParent() const {
        return Seen<T>(FindAbove(&Is<T>));
    }

    /// The object itself, then its descendants.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        return Seen<T>(FindBelow(&Is<T>, includeInactive));
    }

    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> found;
        AppendComponents(found);
        return found;
    }

    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> found;
        Visit(includeInactive, [&found](const SceneObject& object) { object.AppendComponents(found); });
        return found;
    }

    /// Calls `visit` for the object and its descendants, parents first. The tree must not change meanwhile.
    void Visit(bool includeInactive, const std::function<void(SceneObject&)>& visit) const;

private:
    friend class Lifecycle;
    friend class ObjectBuilder;
    friend class Scenes;
    friend class Transform;

    using Test = bool (*)(Component&);

    template <class T>
    static bool Is(Component& component) {
        return component.componentClass().Cast<T>(component) != nullptr;
    }

    /// A component that is known to be a `T`, as one; null stays null.
    template <class T>
    static Ref<T> Seen(Component* component) {
        return component ? Ref<T>(Ref<Component>(component), component->componentClass().Cast<T>(*component)) : nullptr;
    }

    template <class T>
    void AppendComponents(std::vector<Ref<T>>& found) const {
        for (const auto& component : _components) {
            if (T* match = component->componentClass().Cast<T>(*component)) {
                found.emplace_back(Ref<Component>(component.get()), match);
            }
        }
    }

    Component* FindOwn(Test test) const;
    Component* FindAbove(Test test) const;
    Component* FindBelow(Test test, bool includeInactive) const;

    /// These three call no hook.
    Component& Attach(const ComponentClass& componentClass);
    SceneObject& Adopt(std::unique_ptr<SceneObject> child);
    std::unique_ptr<SceneObject> LeaveParent();

    /// The hidden object that holds the top level of this object's scene.
    SceneObject& sceneRoot();
    void MoveUnder(SceneObject& holder);
    void NotifyChildrenChanged();
    void Notify(std::string_view hook, void (Component::*notice)());

    std::string _name;
    std::string _tag;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _isDying = false;
    SceneObject* _parent = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<Component*> _moveWatchers;
    std::vector<std::unique_ptr<SceneObject>> _children;
};

/// Clones a template or a live object with its tree. References inside the tree point into the clone; others stay. The
/// create and enable hooks run before this returns. Without a pose, the clone has the original's local one.
Ref<SceneObject> Instantiate(Ref<SceneObject> original, Ref<Transform> parent = nullptr);
Ref<SceneObject> Instantiate(Ref<SceneObject> original, Vector3 position, Quaternion rotation,
                             Ref<Transform> parent = nullptr);

/// The component that stands in `clone` where `original` stands in its own object.
Ref<Component> CounterpartOf(const Component& original, Ref<SceneObject> clone);

/// Clones a component's object, and returns the clone's own copy of the component.
template <std::derived_from<Component> T>
Ref<T> Instantiate(Ref<T> original, Ref<Transform> parent = nullptr) {
    return CounterpartOf(*original, Instantiate(original->object(), parent)).template As<T>();
}

template <std::derived_from<Component> T>
Ref<T> Instantiate(Ref<T> original, Vector3 position, Quaternion rotation, Ref<Transform> parent = nullptr) {
    return CounterpartOf(*original, Instantiate(original->object(), position, rotation, parent)).template As<T>();
}

/// Destroys at the end of this frame, or of the first frame after `delay` scaled seconds. An empty reference is fine.
void Destroy(Ref<SceneObject> object, float delay = 0);
/// Destroys the component alone.
void Destroy(Ref<Component> component, float delay = 0);

/// Runs the disable and destroy hooks and ends all references before it returns. The memory stays to the frame's end.
void DestroyNow(Ref<SceneObject> object);
void DestroyNow(Ref<Component> component);

inline Transform& Component::transform() const { return _object->transform(); }

template <class T>
Ref<T> Component::GetComponent() const {
    return _object->GetComponent<T>();
}

template <class T>
Ref<T> Component::GetComponentInParent() const {
    return _object->GetComponentInParent<T>();
}

template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return _object->GetComponentInChildren<T>(includeInactive);
}

template <class T>
std::vector<Ref<T>> Component::GetComponents() const {
    return _object->GetComponents<T>();
}

template <class T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    return _object->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace zentrox
