#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "engine/scene/scene_object.h"

namespace zentrox {

/// For a component of a template that wants to hear how many clones have been prepared.
class IPoolPreparable {
public:
    virtual void OnPrepare(int num) = 0;

protected:
    ~IPoolPreparable() = default;
};

/// The clones of one template: those that wait to be used again, and those that are handed out.
class Pool {
public:
    using Filter = std::function<bool(SceneObject&)>;

    explicit Pool(Ref<SceneObject> original);

    /// The name of every clone. It ends in the pool's key, by which a clone finds its way back.
    const std::string& keyName() const { return _keyName; }
    int pooledCount() const { return static_cast<int>(pooledObjectList.size()); }
    int instantiateCount() const { return _instantiateCount; }
    bool overLimit() const { return _limit != 0 && _instantiateCount >= _limit; }

    /// The most clones to make before the oldest is recycled, and the most free ones to keep; 0 for no limit.
    void SetLimit(int limit) { _limit = limit; }
    void SetPushLimit(int limit) { pushlimit = limit; }

    /// Hands out a free clone that the filter accepts or, at the limit, the oldest one in use. It is inactive.
    Ref<SceneObject> Pop(const Filter& filter);
    /// Hands out a new clone, of the template's size in the world whatever the parent's scale.
    Ref<SceneObject> PopNew(Vector3 position, Quaternion rotation, Ref<Transform> parent);
    /// Takes a clone back, or destroys it when enough are free.
    void Add(Ref<SceneObject> clone);

    /// Makes clones until `num` are free, and raises the limit to `limit`.
    void Prepare(int num, Ref<Transform> parent, int limit);
    /// Destroys inactive free clones until `count` are left.
    void SetPooledCount(int count);
    void ReleasePool() { SetPooledCount(0); }

    int referenceCount = 0;  ///< preparations that have not been undone

private:
    Ref<SceneObject> Adopt(Ref<SceneObject> clone);

    Ref<SceneObject> _original;
    std::string _keyName;
    std::vector<Ref<SceneObject>> pooledObjectList;
    std::deque<Ref<SceneObject>> popedObjectList;  ///< oldest first
    int _limit = 0;
    int pushlimit = 0;
    int _instantiateCount = 0;
};

}  // namespace zentrox
