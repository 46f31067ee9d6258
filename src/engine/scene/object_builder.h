#pragma once

#include <optional>
#include <string_view>

#include "engine/core/fields.h"
#include "engine/scene/scene_object.h"

namespace zentrox {

/// The template with that asset id. It is read once and stays for the run. Throws a `DataError`.
Ref<SceneObject> LoadTemplate(std::string_view id);

/// Makes trees of objects, from content or from other trees. No hook runs until the whole tree is in place.
class ObjectBuilder {
public:
    /// Reads a map of objects by name into a detached, inactive holder. Throws a `DataError`.
    static std::unique_ptr<SceneObject> Read(const Json& objects);
    /// Reads one object into the active scene, or under `parent`, and activates it. Throws a `DataError`.
    static Ref<SceneObject> Spawn(const Json& object, Ref<Transform> parent = nullptr);

    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };

    static Ref<SceneObject> Clone(const SceneObject& original, Ref<Transform> parent, std::optional<Pose> pose);

    /// The next wider place in which a name is searched: the parent, or the holder of a file's top objects.
    static const SceneObject* ScopeAround(const SceneObject& object) { return object._parent; }

    /// For tools that link no game code: components of unknown classes are passed over, not refused.
    static void SetSkipsUnknownComponents(bool skips) { _skipsUnknownComponents = skips; }

private:
    friend Ref<SceneObject> LoadTemplate(std::string_view id);

    /// Fields are read only once every object exists, because they may refer to any of them.
    struct UnreadComponent {
        Component* component;
        const Json::Member* source;
    };

    static void ReadObject(SceneObject& holder, const Json::Member& source, std::vector<UnreadComponent>& unread);
    static void ReadComponents(SceneObject& object, const Json& components, std::vector<UnreadComponent>& unread);
    static std::unique_ptr<SceneObject> ReadOne(const std::string& name, const Json& object);
    static std::unique_ptr<SceneObject> CopyTree(const SceneObject& original, CloneMap& clones);
    static SceneObject& Place(std::unique_ptr<SceneObject> object, Ref<Transform> parent, std::optional<Pose> pose);
    static SceneObject& ReadTemplate(std::string_view id);

    static inline bool _skipsUnknownComponents = false;
};

}  // namespace zentrox
