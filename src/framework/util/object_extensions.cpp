/*
 * Searches transform trees by name or tag and applies small changes to objects and transforms. The
 * two name searches share one recursive walk and differ only in their test, while the tag search
 * and the layer change use the object's own Visit.
 */
#include "framework/util/object_extensions.h"

namespace zentrox {
namespace {

// Goes down each child's whole branch before the next child, so a match deep under the first child
// wins over the second child itself. Null means that no name passed.
template <class Test>
Ref<Transform> FindFirst(const Transform& root, const Test& test) {
    if (test(root.name())) {
        return root.object().transform();
    }
    for (int index = 0; index < root.childCount(); ++index) {
        if (const Ref<Transform> found = FindFirst(root.child(index), test)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

inline namespace OstrelExtension {

Ref<Transform> FindByName(const Transform& root, std::string_view name) {
    return FindFirst(root, [name](const std::string& other) { return other == name; });
}

Ref<Transform> FindByNameContain(const Transform& root, std::string_view text) {
    // An empty text is contained in every name, so it yields the root itself.
    return FindFirst(root, [text](const std::string& name) { return name.find(text) != name.npos; });
}

// Matches are appended and the list is not cleared, so one list can gather several searches.
void FindByTag(const Transform& root, std::vector<Ref<SceneObject>>& found, std::string_view tag) {
    root.object().Visit(true, [&](SceneObject& object) {
        if (object.HasTag(tag)) {
            found.emplace_back(object);
        }
    });
}

bool SetActiveIfNot(SceneObject& object, bool active) {
    // This compares the object's own switch, so an object that is on beneath a hidden parent
    // counts as active.
    if (object.activeSelf() == active) {
        return false;
    }
    object.SetActive(active);
    return true;
}

void SetLayerRecursively(SceneObject& object, int layer) {
    object.Visit(true, [layer](SceneObject& each) { each.SetLayer(layer); });
}

void Identitiy(Transform& transform) {
    transform.SetLocalPose(Vector3::zero, Quaternion::identity);
    transform.SetLocalScale(Vector3::one);
}

// Only local values are copied, so under different parents the two can still stand in different
// places.
void CopyLocal(Transform& transform, const Transform& source) {
    transform.SetLocalPose(source.localPosition(), source.localRotation());
    transform.SetLocalScale(source.localScale());
}

}  // namespace OstrelExtension

}  // namespace zentrox
