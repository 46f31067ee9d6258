#pragma once

#include <map>

#include "framework/pools/pool.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// Uses clones of effects, bullets and the like again instead of destroying them. In a scene without a manager, a pop
/// makes a plain clone and a push destroys it.
///
/// The operations that end in C take and give a component of the template, and share the template's pool.
class PoolManager : public SingletonBehaviour<PoolManager> {
public:
    /// A clone at the parent's pose.
    static Ref<SceneObject> PopInstance(Ref<SceneObject> original, Ref<Transform> parent);

    /// A reused clone is activated; a new one is as active as the template. With `poplimit` clones in use the oldest
    /// is taken from its user, and the result is empty if none of them is left. The pool keeps at most `pushlimit`
    /// free clones. A limit of 0 is none.
    static Ref<SceneObject> PopInstance(Ref<SceneObject> original, Vector3 position, Quaternion rotation,
                                        Ref<Transform> parent = nullptr, const Pool::Filter& predicate = {},
                                        int poplimit = 0, int pushlimit = 0);

    /// This form leaves a reused clone's scale and the push limit alone.
    template <class T>
    static Ref<T> PopInstanceC(Ref<T> original, Vector3 position, Quaternion rotation, Ref<Transform> parent = nullptr,
                               std::type_identity_t<std::function<bool(T&)>> predicate = {}, int limit = 0) {
        const auto filter = [&predicate](SceneObject& clone) {
            return !predicate || predicate(*clone.GetComponent<T>());
        };
        const Ref<SceneObject> clone = PopForComponent(original->object(), {position, rotation, parent}, filter, limit);
        return clone ? clone->GetComponent<T>() : nullptr;
    }

    /// Hands a clone back, now or after `time` scaled seconds. False when it belongs to no pool and was destroyed.
    static bool PushInstance(Ref<SceneObject> object, float time = 0);
    /// Its direct children that are clones themselves go back to their own pools.
    static bool PushInstanceReal(Ref<SceneObject> object) { return Push(object, true); }
    static bool PushInstanceRealC(Ref<Component> component, bool checkChild = false) {
        return Push(component->object(), checkChild);
    }

    /// Has `num` free clones ready, and counts a reference to the pool.
    static void Prepare(Ref<SceneObject> original, int num, int limit = 0);
    static void PrepareC(Ref<Component> original, int num, int limit = 0) { Prepare(original->object(), num, limit); }
    /// Counts a reference; a pool that is new makes its clones in the next frame.
    static void PrepareInfnot(Ref<SceneObject> original, int num, int limit = 0);
    static void PrepareInfnotC(Ref<Component> original, int num, int limit = 0) {
        PrepareInfnot(original->object(), num, limit);
    }
    /// Drops a reference. The last one takes the free clones with it.
    static void UnPrepare(Ref<SceneObject> original);
    static void UnPrepareC(Ref<Component> original) { UnPrepare(original->object()); }

    /// Forgets every pool and destroys the free clones.
    static void ClearAll();
    static void ClearQueues();

    /// Null when the template has none.
    Pool* GetPool(const SceneObject& original);
    Pool& GetPoolForce(Ref<SceneObject> original);
    /// The pool that a clone belongs to, going by its name; null for any other object.
    Pool* IsContain(const SceneObject& clone);

protected:
    void ListFields(FieldList& fields) override;
    void Initialize() override;
    void OnFrame() override;

private:
    struct Place {
        Vector3 position;
        Quaternion rotation;
        Ref<Transform> parent;
    };

    struct PrepareQueue {
        Ref<SceneObject> original;
        int num;
        int limit;
    };

    static Ref<SceneObject> PopForComponent(Ref<SceneObject> original, const Place& place, const Pool::Filter& filter,
                                            int limit);
    static Ref<SceneObject> CloneUnpooled(Ref<SceneObject> original, const Place& place);
    static void MoveTo(SceneObject& clone, const Place& place);
    static bool Push(Ref<SceneObject> object, bool checkChild);
    static Routine PushAfter(Ref<SceneObject> object, float seconds);

    /// False when the object is no clone.
    bool TakeBack(Ref<SceneObject> object);

    Ref<Transform> _poolParent;         ///< holds the free clones; by default a new child of the manager
    std::map<int64_t, Pool> _poolList;  ///< by the template's instance id
    std::vector<PrepareQueue> _prepareQueues;
};

}  // namespace zentrox
