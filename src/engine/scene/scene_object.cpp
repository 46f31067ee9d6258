/*
 * Builds and changes the tree of scene objects and looks up components in it. Attach, Adopt and
 * LeaveParent do the bare work on ownership, and the methods that call them follow up with notices
 * and with Lifecycle, which brings activation up to date. Notices go out through Notify, whose
 * hooks may change the tree again, so walks that run hooks go by index or over a list of
 * references gathered beforehand. Look-ups take the first match and stop below the hidden root of
 * the scene, because parent() does not show it.
 */
#include "engine/scene/scene_object.h"

#include "engine/scene/lifecycle.h"
#include "engine/scene/scenes.h"

namespace zentrox {

// The transform is attached before anything else can be, so the other methods use _transform
// without testing it.
SceneObject::SceneObject(std::string name) : _name(std::move(name)) {
    _transform = static_cast<Transform*>(&Attach(ComponentClass::Of<Transform>()));
}

Ref<SceneObject> SceneObject::Create(std::string name, Ref<Transform> parent) {
    SceneObject& holder = parent ? parent->object() : Scenes::activeRoot();
    SceneObject& object = holder.Adopt(std::make_unique<SceneObject>(std::move(name)));
    Lifecycle::RefreshActivation(object);
    holder.NotifyChildrenChanged();
    return object;
}

std::string SceneObject::path() const { return parent() ? parent()->path() + "/" + _name : _name; }

void SceneObject::SetLayer(int layer) {
    if (layer != _layer) {
        _layer = layer;
        Notify("OnLayerChanged", &Component::OnLayerChanged);
    }
}

// Needs a holder in _parent, which a hidden scene root lacks. The flag is set before the holder is
// told, so its hooks already read the new value.
void SceneObject::SetActive(bool active) {
    if (active != _activeSelf && !isDestroyed()) {
        _activeSelf = active;
        _parent->NotifyChildrenChanged();
        Lifecycle::RefreshActivation(*this);
    }
}

// Climbs by _parent, not parent(), because the latter would hide the very root that is compared
// here.
bool SceneObject::isTemplate() const { return _parent ? _parent->isTemplate() : this == &Scenes::templateRoot(); }

Component& SceneObject::AddComponent(const ComponentClass& componentClass) {
    if (isDestroyed()) {
        ThrowDeadReference();
    }
    Component& component = Attach(componentClass);
    Lifecycle::Reconcile(component);
    return component;
}

// The starting object is visited even when it is inactive. The filter applies to children, and an
// inactive child hides its whole subtree.
void SceneObject::Visit(bool includeInactive, const std::function<void(SceneObject&)>& visit) const {
    visit(_transform->object());
    for (const auto& child : _children) {
        if (includeInactive || child->_activeSelf) {
            child->Visit(includeInactive, visit);
        }
    }
}

Component* SceneObject::FindOwn(Test test) const {
    const auto found = std::ranges::find_if(_components, [test](const auto& component) { return test(*component); });
    return found == _components.end() ? nullptr : found->get();
}

Component* SceneObject::FindAbove(Test test) const {
    Component* found = FindOwn(test);
    return found || !parent() ? found : parent()->FindAbove(test);
}

Component* SceneObject::FindBelow(Test test, bool includeInactive) const {
    Component* found = FindOwn(test);
    for (auto child = _children.begin(); !found && child != _children.end(); ++child) {
        if (includeInactive || (*child)->_activeSelf) {
            found = (*child)->FindBelow(test, includeInactive);
        }
    }
    return found;
}

// The component's constructor runs before _object and _class are set, so it cannot reach its
// object yet. Components with the TransformChanged hook are also listed in _moveWatchers, which
// spares MarkMoved a search through the others.
Component& SceneObject::Attach(const ComponentClass& componentClass) {
    Component& component = *_components.emplace_back(componentClass.make());
    component._object = this;
    component._class = &componentClass;
    if (componentClass.Has(Hook::TransformChanged)) {
        _moveWatchers.push_back(&component);
    }
    return component;
}

SceneObject& SceneObject::Adopt(std::unique_ptr<SceneObject> child) {
    child->_parent = this;
    // A new holder means a new world pose and scale even though the local values stay. Marking the
    // child also keeps a holder's note that all its children are stale true.
    ++child->_transform->_placements;
    ++Transform::_scaleChanges;
    child->_transform->MarkMoved();
    return *_children.emplace_back(std::move(child));
}

// The caller must place the returned object again, or it is freed. _parent still points to the
// former holder until Adopt replaces it, which SetSiblingIndex relies on.
std::unique_ptr<SceneObject> SceneObject::LeaveParent() {
    auto& siblings = _parent->_children;
    const auto place = siblings.begin() + _transform->siblingIndex();
    std::unique_ptr<SceneObject> self = std::move(*place);
    siblings.erase(place);
    return self;
}

SceneObject& SceneObject::sceneRoot() { return _parent ? _parent->sceneRoot() : *this; }

void SceneObject::MoveUnder(SceneObject& holder) {
    if (isDestroyed()) {
        return;
    }
    const Ref<SceneObject> formerHolder = _parent;
    holder.Adopt(LeaveParent());

    std::vector<Ref<SceneObject>> moved;
    // Gathered first, because OnParentChanged may rearrange the tree or destroy objects that are
    // still to be told.
    Visit(true, [&moved](SceneObject& object) { moved.emplace_back(object); });
    for (const Ref<SceneObject>& object : moved) {
        if (object) {
            object->Notify("OnParentChanged", &Component::OnParentChanged);
        }
    }
    if (formerHolder) {
        formerHolder->NotifyChildrenChanged();
    }
    holder.NotifyChildrenChanged();
    Lifecycle::RefreshActivation(*this);
}

void SceneObject::NotifyChildrenChanged() { Notify("OnChildrenChanged", &Component::OnChildrenChanged); }

void SceneObject::Notify(std::string_view hook, void (Component::*notice)()) {
    // By index, because a component may answer by adding another.
    for (size_t index = 0; index < _components.size() && !_isDying; ++index) {
        Component& component = *_components[index];
        if (component.isCreated()) {
            Guarded(component, hook, [&] { (component.*notice)(); });
        }
    }
}

Ref<Component> CounterpartOf(const Component& original, Ref<SceneObject> clone) {
    if (!clone) {
        return nullptr;
    }
    // Counted within its class, because the clone's create hooks may have added or removed others.
    const auto ofSameClass = [&original](const SceneObject& object) {
        std::vector<Component*> components;
        for (const auto& component : object.components()) {
            if (&component->componentClass() == &original.componentClass()) {
                components.push_back(component.get());
            }
        }
        return components;
    };
    const std::vector<Component*> originals = ofSameClass(original.object());
    const std::vector<Component*> copies = ofSameClass(*clone);
    // If the original is the second of its class, the index is 1. A clone left with just one of
    // that class then gives null.
    const size_t index = std::ranges::find(originals, &original) - originals.begin();
    return index < copies.size() ? copies[index] : nullptr;
}

}  // namespace zentrox
