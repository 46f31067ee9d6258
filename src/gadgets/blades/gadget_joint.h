#pragma once

#include "gadgets/gadget.h"

namespace zentrox {

class Joint;

/// A blade made of a row of light segments, each on a joint of its own, which are put back in line at every step. The
/// further out a segment lies, the keener it cuts.
class GadgetJoint : public Gadget {
public:
    int segmentCount() const { return static_cast<int>(_rigids.size()); }
    Ref<RigidBody> segment(int index) const { return _rigids.at(index); }

    void SetMassRatio(float ratio) override;
    float inertiaRatio() const override { return 1; }
    float GetSharpNess(const Collision& collision) const override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStep() override;
    Ref<SceneObject> CollisionContactCluster(Ref<SceneObject> /*part*/) const override { return &object(); }

private:
    std::vector<Ref<Joint>> _joints;  ///< from the handle outwards
    std::vector<Ref<RigidBody>> _rigids;
    std::vector<Quaternion> _defaultRot;  ///< each segment's rest pose, in its parent's frame
};

}  // namespace zentrox
