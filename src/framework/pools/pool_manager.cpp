/*
 * Hands out clones of templates and takes them back, with one pool per template, keyed by the
 * template's instance id. A pop finds or creates the pool, asks it for a reusable clone and
 * otherwise may have it make a new one. A push finds the pool again through the number at the end
 * of the clone's name, so a pooled clone must not be renamed. Preparing fills a pool at once or
 * through a queue emptied on the next frame, and raises a reference count that UnPrepare lowers.
 */
#include "framework/pools/pool_manager.h"

#include "engine/core/text.h"

namespace zentrox {
namespace {

void DisableAndDestroy(Ref<SceneObject> object) {
    object->SetActive(false);
    Destroy(object);
}

}  // namespace

REGISTER_COMPONENT(PoolManager);

void PoolManager::ListFields(FieldList& fields) { fields.Add("_poolParent", _poolParent); }

void PoolManager::Initialize() {
    // The parent must exist before ClearAll, which walks its children.
    if (!_poolParent) {
        _poolParent = SceneObject::Create("Pool", transform())->transform();
    }
    Scenes::MakePersistent(_poolParent->object());
    ClearAll();
}

Ref<SceneObject> PoolManager::PopInstance(Ref<SceneObject> original, Ref<Transform> parent) {
    return PopInstance(original, parent->position(), parent->rotation(), parent);
}

Ref<SceneObject> PoolManager::PopInstance(Ref<SceneObject> original, Vector3 position, Quaternion rotation,
                                          Ref<Transform> parent, const Pool::Filter& predicate, int poplimit,
                                          int pushlimit) {
    if (!Instance()) {
        return CloneUnpooled(original, {position, rotation, parent});
    }
    Pool& pool = Instance()->GetPoolForce(original);
    if (poplimit > 0) {
        pool.SetLimit(poplimit);
    }
    // Set on every call, so a call with 0 lifts an earlier push limit, whereas a `poplimit` of 0
    // keeps the earlier limit.
    pool.SetPushLimit(pushlimit);

    if (const Ref<SceneObject> clone = pool.Pop(predicate)) {
        MoveTo(*clone, {position, rotation, parent});
        clone->transform().SetLocalScale(original->transform().localScale());
        // Activated last, so that enable hooks see the final place and scale.
        clone->SetActive(true);
        return clone;
    }
    // Null only when this call named a limit and it is reached; without one, a new clone is made
    // even past a limit set earlier.
    return poplimit > 0 && pool.overLimit() ? nullptr : pool.PopNew(position, rotation, parent);
}

Ref<SceneObject> PoolManager::PopForComponent(Ref<SceneObject> original, const Place& place, const Pool::Filter& filter,
                                              int limit) {
    if (!Instance()) {
        return CloneUnpooled(original, place);
    }
    Pool& pool = Instance()->GetPoolForce(original);
    if (limit > 0) {
        pool.SetLimit(limit);
    }

    if (const Ref<SceneObject> clone = pool.Pop(filter)) {
        MoveTo(*clone, place);
        clone->SetActive(true);
        return clone;
    }
    // Unlike PopInstance, this respects a limit left by an earlier call too.
    return pool.overLimit() ? nullptr : pool.PopNew(place.position, place.rotation, place.parent);
}

Ref<SceneObject> PoolManager::CloneUnpooled(Ref<SceneObject> original, const Place& place) {
    const Ref<SceneObject> clone = Instantiate(original, place.position, place.rotation);
    clone->transform().SetParent(place.parent);
    clone->SetActive(true);
    return clone;
}

void PoolManager::MoveTo(SceneObject& clone, const Place& place) {
    clone.transform().SetParent(place.parent);
    // The pose is set after the parent, so the change of parent cannot disturb it.
    clone.transform().SetPose(place.position, place.rotation);
}

bool PoolManager::PushInstance(Ref<SceneObject> object, float time) {
    if (time == 0 || !isExists()) {
        return PushInstanceReal(object);
    }
    Instance()->StartRoutine(PushAfter(object, time));
    // True here means only that the return has been scheduled.
    return true;
}

Routine PoolManager::PushAfter(Ref<SceneObject> object, float seconds) {
    co_await Seconds(seconds);
    // The object may have been destroyed during the wait.
    if (object) {
        PushInstanceReal(object);
    }
}

bool PoolManager::Push(Ref<SceneObject> object, bool checkChild) {
    const Ref<PoolManager> manager = InstanceIfExist();
    // An object that belongs to no pool is destroyed along with its children, even if `checkChild`
    // is set.
    if (!manager || !manager->IsContain(*object)) {
        DisableAndDestroy(object);
        return false;
    }
    if (checkChild) {
        // Pooled children go back to their own pools first; otherwise they would be stored away
        // under this object.
        for (const Ref<Transform>& child : object->transform().children()) {
            if (child) {
                manager->TakeBack(child->object());
            }
        }
    }
    return manager->TakeBack(object);
}

bool PoolManager::TakeBack(Ref<SceneObject> object) {
    Pool* pool = IsContain(*object);
    if (!pool) {
        return false;
    }
    object->SetActive(false);
    object->transform().SetParent(_poolParent);
    pool->Add(object);
    return true;
}

void PoolManager::Prepare(Ref<SceneObject> original, int num, int limit) {
    if (const Ref<PoolManager> manager = Instance()) {
        Pool& pool = manager->GetPoolForce(original);
        ++pool.referenceCount;
        pool.Prepare(num, manager->_poolParent, limit);
    }
}

void PoolManager::PrepareInfnot(Ref<SceneObject> original, int num, int limit) {
    if (const Ref<PoolManager> manager = Instance()) {
        // Tested before GetPoolForce creates the pool, so only the first request for a template is
        // queued. Later ones add a reference, but their `num` and `limit` are not used.
        if (!manager->GetPool(*original)) {
            manager->_prepareQueues.push_back({original, num, limit});
        }
        ++manager->GetPoolForce(original).referenceCount;
    }
}

void PoolManager::OnFrame() {
    // The queue is emptied before the work starts, so a request made by an OnPrepare listener
    // waits for the next frame instead of changing the list being walked.
    for (const auto& [original, num, limit] : std::exchange(_prepareQueues, {})) {
        if (original) {
            GetPoolForce(original).Prepare(num, _poolParent, limit);
        }
    }
}

void PoolManager::UnPrepare(Ref<SceneObject> original) {
    Pool* pool = isExists() && original ? Instance()->GetPool(*original) : nullptr;
    // Two preparations need two calls: the first leaves the pool alone, and the second destroys
    // its inactive free clones. The pool itself stays listed.
    if (pool && pool->referenceCount > 0 && --pool->referenceCount == 0) {
        pool->ReleasePool();
    }
}

void PoolManager::ClearAll() {
    if (const Ref<PoolManager> manager = InstanceIfExist()) {
        ClearQueues();
        // The pools go before the objects, so a disable hook that pushes its object finds no pool
        // to put it in. Clones in use under other parents are left alone.
        manager->_poolList.clear();
        for (const Ref<Transform>& clone : manager->_poolParent->children()) {
            DisableAndDestroy(clone->object());
        }
    }
}

void PoolManager::ClearQueues() {
    if (isExists()) {
        Instance()->_prepareQueues.clear();
    }
}

Pool* PoolManager::GetPool(const SceneObject& original) {
    const auto found = _poolList.find(original.instanceId());
    return found == _poolList.end() ? nullptr : &found->second;
}

Pool& PoolManager::GetPoolForce(Ref<SceneObject> original) {
    // An existing pool is returned untouched; a new one is built only when the id is not yet
    // listed.
    return _poolList.try_emplace(original->instanceId(), original).first->second;
}

Pool* PoolManager::IsContain(const SceneObject& clone) {
    const std::string_view name = clone.name();
    const size_t mark = name.rfind('#');
    // "Crate#512" gives 512. The last '#' counts, so a template's name may contain one itself. A
    // name without the mark is parsed whole, and one that yields no number belongs to no pool.
    const std::optional<int64_t> key = ParseInt(mark == name.npos || mark == 0 ? name : name.substr(mark + 1));
    const auto found = key ? _poolList.find(*key) : _poolList.end();
    return found == _poolList.end() ? nullptr : &found->second;
}

}  // namespace zentrox
