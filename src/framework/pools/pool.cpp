/*
 * Keeps a template's clones in two lists, free and handed out, and moves them between the two. Pop
 * reuses a clone and returns null when it has none to give; the caller then decides whether to
 * call PopNew. The count of clones made, not the length of either list, is what the limit is
 * measured against.
 */
#include "framework/pools/pool.h"

#include "engine/core/format.h"
#include "framework/math/vector_extensions.h"

namespace zentrox {

Pool::Pool(Ref<SceneObject> original)
    : _original(original), _keyName(Format("{0}#{1}", original->name(), original->instanceId())) {}

Ref<SceneObject> Pool::Pop(const Filter& filter) {
    // Clones destroyed elsewhere leave null entries, which must go before the search below
    // dereferences them.
    std::erase(pooledObjectList, nullptr);
    std::erase(popedObjectList, nullptr);

    Ref<SceneObject> clone;
    const auto free = std::ranges::find_if(pooledObjectList, [&filter](const Ref<SceneObject>& each) {
        return !each->activeSelf() && (!filter || filter(*each));
    });
    if (free != pooledObjectList.end()) {
        clone = *free;
        pooledObjectList.erase(free);
    } else if (overLimit() && !popedObjectList.empty()) {
        // With a limit of 3 and three clones in use, the fourth request takes back the one handed
        // out first.
        clone = popedObjectList.front();
        clone->SetActive(false);
        // Its disable hooks may have handed it back.
        std::erase(popedObjectList, clone);
        std::erase(pooledObjectList, clone);
    } else {
        return nullptr;
    }
    // Appending keeps the list oldest first, which recycling relies on.
    return popedObjectList.emplace_back(clone);
}

Ref<SceneObject> Pool::PopNew(Vector3 position, Quaternion rotation, Ref<Transform> parent) {
    const Ref<SceneObject> clone = Adopt(Instantiate(_original, position, rotation, parent));
    if (parent) {
        // Under a parent of world scale 2, a template of scale 1 gets a local scale of 0.5.
        clone->transform().SetLocalScale(Div(_original->transform().localScale(), parent->worldScale()));
    }
    return popedObjectList.emplace_back(clone);
}

Ref<SceneObject> Pool::Adopt(Ref<SceneObject> clone) {
    clone->SetName(_keyName);
    ++_instantiateCount;
    return clone;
}

void Pool::Add(Ref<SceneObject> clone) {
    // Erasing from both lists keeps a clone that is returned twice from being listed twice.
    std::erase(popedObjectList, clone);
    std::erase(pooledObjectList, clone);
    if (pushlimit > 0 && pooledCount() >= pushlimit) {
        // Lowering the count lets another clone be made in its place under the limit.
        --_instantiateCount;
        Destroy(clone);
    } else {
        pooledObjectList.push_back(clone);
    }
}

void Pool::Prepare(int num, Ref<Transform> parent, int limit) {
    while (pooledCount() < num) {
        const Ref<SceneObject> clone = Adopt(Instantiate(_original, parent));
        clone->SetActive(false);
        pooledObjectList.push_back(clone);
    }
    // The limit can only rise here; passing 0 leaves it as it was.
    _limit = std::max(limit, _limit);

    for (const Ref<IPoolPreparable>& listener : _original->GetComponents<IPoolPreparable>()) {
        listener->OnPrepare(num);
    }
}

void Pool::SetPooledCount(int count) {
    for (auto clone = pooledObjectList.begin(); clone != pooledObjectList.end() && pooledCount() > count;) {
        // An active clone is passed over, so more than `count` may remain.
        if (*clone && (*clone)->activeSelf()) {
            ++clone;
            continue;
        }
        if (*clone) {
            --_instantiateCount;
            Destroy(*clone);
        }
        clone = pooledObjectList.erase(clone);
    }
}

}  // namespace zentrox
