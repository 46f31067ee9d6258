#pragma once

#include "engine/scene/scene_object.h"

namespace zentrox {

inline namespace OstrelExtension {

/// These search a transform and all that is below it, active or not, parents first.
Ref<Transform> FindByName(const Transform& root, std::string_view name);
Ref<Transform> FindByNameContain(const Transform& root, std::string_view text);
void FindByTag(const Transform& root, std::vector<Ref<SceneObject>>& found, std::string_view tag);

/// True for `parent` itself too.
inline bool IsClildren(const Transform& target, const Transform& parent) { return target.IsUnder(parent); }
inline bool IsPrefab(const SceneObject& object) { return object.isTemplate() && !object.parent(); }

template <class T>
Ref<T> GetComponentOrInChildren(const SceneObject& object) {
    const Ref<T> own = object.GetComponent<T>();
    return own ? own : object.GetComponentInChildren<T>();
}

template <class T>
Ref<T> AddComponentIfNot(SceneObject& object) {
    const Ref<T> own = object.GetComponent<T>();
    return own ? own : object.AddComponent<T>();
}

/// True when that changed the object's own state.
bool SetActiveIfNot(SceneObject& object, bool active);
void SetLayerRecursively(SceneObject& object, int layer);

/// Resets the local pose and scale.
void Identitiy(Transform& transform);
void CopyLocal(Transform& transform, const Transform& source);

}  // namespace OstrelExtension

}  // namespace zentrox
