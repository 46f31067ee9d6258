/*
 * Builds object trees in two passes, from JSON or from an existing tree: first the objects with
 * their components, then the components' fields, which may refer to anything made in the first
 * pass. The new tree stays detached meanwhile. Place then puts it under its parent and activates
 * it, which is when its hooks can first run. Templates are read in the same way but go under the
 * template root, and LoadTemplate keeps them by id.
 */
#include "engine/scene/object_builder.h"

#include <map>

#include "engine/assets/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/scenes.h"

namespace zentrox {

void ObjectBuilder::ReadComponents(SceneObject& object, const Json& components, std::vector<UnreadComponent>& unread) {
    for (const Json::Member& source : components.AsObject()) {
        // The suffix lets one object hold several components of a class: "Light#2" gives "Light".
        // Without a '#', find returns npos and the whole key is taken.
        const std::string className = source.key.substr(0, source.key.find('#'));
        if (const ComponentClass* componentClass = ComponentClass::Find(className)) {
            // The JSON member is kept by address, so the JSON must outlive the second pass in
            // Read.
            unread.push_back({&object.Attach(*componentClass), &source});
        } else if (!_skipsUnknownComponents) {
            throw DataError(Format("no component class is registered as \"{0}\"", className));
        }
    }
}

void ObjectBuilder::ReadObject(SceneObject& holder, const Json::Member& source, std::vector<UnreadComponent>& unread) {
    SceneObject& object = holder.Adopt(std::make_unique<SceneObject>(source.key));
    Within(object.path(), [&] {
        FieldList fields = object.transform().fieldList();
        fields.Add("name", object._name);
        fields.Add("tag", object._tag);
        fields.Add("layer", object._layer);
        fields.Add("active", object._activeSelf);

        Json::Object properties;
        for (const Json::Member& member : source.value.AsObject()) {
            // These keys do not go to the field list; components and children are read separately
            // below.
            if (member.key != "components" && member.key != "children" && member.key != "bundle" &&
                member.key != "asset") {
                properties.push_back(member);
            }
        }
        fields.Read(properties, {});
        ReadComponents(object, source.value["components"], unread);
    });
    for (const Json::Member& child : source.value["children"].AsObject()) {
        ReadObject(object, child, unread);
    }
}

std::unique_ptr<SceneObject> ObjectBuilder::Read(const Json& objects) {
    auto holder = std::make_unique<SceneObject>("");
    holder->_activeSelf = false;

    std::vector<UnreadComponent> unread;
    for (const Json::Member& source : objects.AsObject()) {
        ReadObject(*holder, source, unread);
    }
    // The component passed along is where the search for its references begins.
    for (const auto& [component, source] : unread) {
        Within(component->object().path() + ": " + source->key,
               [&] { component->fieldList().Read(source->value, {.component = component}); });
    }
    return holder;
}

std::unique_ptr<SceneObject> ObjectBuilder::ReadOne(const std::string& name, const Json& object) {
    // The object is taken out of its holder, which is destroyed at the end of this statement.
    return Read(Json::Object{{name, object}})->_children.front()->LeaveParent();
}

SceneObject& ObjectBuilder::Place(std::unique_ptr<SceneObject> object, Ref<Transform> parent,
                                  std::optional<Pose> pose) {
    SceneObject& holder = parent ? parent->object() : Scenes::activeRoot();
    SceneObject& placed = holder.Adopt(std::move(object));
    if (pose) {
        // Set before activation, so that OnCreate and OnEnable already see the final pose.
        placed.transform().SetPose(pose->position, pose->rotation);
    }
    holder.NotifyChildrenChanged();
    Lifecycle::RefreshActivation(placed);
    return placed;
}

Ref<SceneObject> ObjectBuilder::Spawn(const Json& object, Ref<Transform> parent) {
    return Place(ReadOne("Object", object), parent, std::nullopt);
}

std::unique_ptr<SceneObject> ObjectBuilder::CopyTree(const SceneObject& original, CloneMap& clones) {
    auto copy = std::make_unique<SceneObject>(original._name);
    copy->_tag = original._tag;
    copy->_layer = original._layer;
    copy->_activeSelf = original._activeSelf;
    clones[&original] = copy.get();
    for (const auto& component : original._components) {
        // A new object already has its transform, so that one is paired with the original's
        // instead of attaching another.
        const bool isTransform = component.get() == original._transform;
        clones[component.get()] = isTransform ? copy->_transform : &copy->Attach(component->componentClass());
    }
    for (const auto& child : original._children) {
        copy->Adopt(CopyTree(*child, clones));
    }
    return copy;
}

Ref<SceneObject> ObjectBuilder::Clone(const SceneObject& original, Ref<Transform> parent, std::optional<Pose> pose) {
    CloneMap clones;
    std::unique_ptr<SceneObject> clone = CopyTree(original, clones);
    // This needs the complete map: a reference within the tree is turned to the copy, while one
    // that points outside it stays as it is.
    original.Visit(true, [&clones](const SceneObject& object) {
        for (const auto& component : object._components) {
            static_cast<Component*>(clones.at(component.get()))->fieldList().CopyFrom(component->fieldList(), clones);
        }
    });
    return Place(std::move(clone), parent, pose);
}

SceneObject& ObjectBuilder::ReadTemplate(std::string_view id) {
    // "props/crate" gives "crate". Without a slash, rfind returns npos, and npos + 1 wraps to 0,
    // which takes the whole id.
    const std::string stem(id.substr(id.rfind('/') + 1));
    return Within(Format("{0}.template", id), [&]() -> SceneObject& {
        return Scenes::templateRoot().Adopt(ReadOne(stem, Assets::ReadJson(Assets::PathOf(id, ".template.json"))));
    });
}

Ref<SceneObject> LoadTemplate(std::string_view id) {
    // An empty entry marks a template that is being read.
    static std::map<std::string, Ref<SceneObject>> templates;
    // If A refers to B and B to A, the inner request for A finds the empty entry and throws. A
    // std::map keeps `entry` valid while nested loads insert theirs.
    const auto [entry, isNew] = templates.try_emplace(std::string(id));
    if (isNew) {
        try {
            entry->second = ObjectBuilder::ReadTemplate(id);
        } catch (const DataError&) {
            // If the empty entry stayed after a failed read, the next request would be reported as
            // a template that refers to itself.
            templates.erase(entry);
            throw;
        }
    }
    if (!entry->second) {
        throw DataError(Format("the template {0} refers to itself", id));
    }
    return entry->second;
}

Ref<SceneObject> Instantiate(Ref<SceneObject> original, Ref<Transform> parent) {
    return ObjectBuilder::Clone(*original, parent, std::nullopt);
}

Ref<SceneObject> Instantiate(Ref<SceneObject> original, Vector3 position, Quaternion rotation, Ref<Transform> parent) {
    return ObjectBuilder::Clone(*original, parent, ObjectBuilder::Pose{position, rotation});
}

}  // namespace zentrox
