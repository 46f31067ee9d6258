/*
 * Lays out a fish's skeleton in code: a root, a tail of three joints behind it, and a head and
 * mouth in front, all at offsets scaled by one length. Each build first destroys the nodes that
 * the last one recorded. The tail can then be turned into a chain of jointed bodies, and it is
 * handed, root first, to the animator. The chain builder is static and uses no state of the class,
 * so it also works on other nodes.
 */
#include "creatures/fish/bone_builder_fish.h"

#include "creatures/fish/animator_fish.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "framework/util/object_extensions.h"

namespace zentrox {
namespace {

/// Free to swing from side to side, and stiff up and down.
void MakeSupple(JointSettings& joint) {
    // Only X and Y are loosened here; Z keeps what the caller has set, so this must run after the
    // caller's locking.
    joint.angularXMotion = joint.angularYMotion = AxisMotion::Limited;
    joint.lowAngularXLimit = -3;
    joint.highAngularXLimit = 3;
    joint.angularYLimit = 15;
    joint.angularXLimitSpring.spring = joint.angularYZLimitSpring.spring = 14;
    joint.angularXDrive.spring = 10;
    joint.angularYZDrive.spring = 180;
}

}  // namespace

REGISTER_COMPONENT(BoneBuilderFish);

void BoneBuilderFish::ListFields(FieldList& fields) {
    fields.Add("animatorOwner", _animatorOwner);
    fields.Add("_bones", _bones);
    fields.Add("_width", _width);
    fields.Add("_buildRigids", _buildRigids);
}

// The place is local to the parent and multiplied by `_width`: 0.2 lengths at a width of 2 is 0.4.
// Recording the node in `_bones` lets the next build remove it.
Ref<SceneObject> BoneBuilderFish::AddBone(std::string boneName, Transform& parent, const Vector3& placeInLengths) {
    const Ref<SceneObject> bone = SceneObject::Create(std::move(boneName), parent);
    bone->transform().SetLocalPosition(placeInLengths * _width);
    _bones.emplace_back(bone->transform());
    return bone;
}

void BoneBuilderFish::BuildBones() {
    constexpr int kTailJoints = 3;

    // The exchange empties `_bones` first, so the new nodes are added to a fresh list.
    for (const Ref<Transform>& bone : std::exchange(_bones, {})) {
        if (bone) {
            DestroyNow(bone->object());
        }
    }

    // Offsets add up along the chain. At a width of 1 the root is at z 0.2, the joints at about
    // 0.033, -0.133 and -0.3, and the head at 0.28.
    std::vector tail{AddBone("bone_root", transform(), {0, 0, 0.2f})};
    for (int index = 0; index < kTailJoints; ++index) {
        tail.push_back(AddBone(Format("bone{0}", index), tail.back()->transform(), {0, 0, -1.0f / 6}));
    }
    // Starting from 1 makes the root the kinematic anchor.
    if (_buildRigids) {
        BuildRigids(tail, 1);
    }
    const Ref<SceneObject> head = AddBone("bone_head", tail.front()->transform(), {0, 0, 0.08f});
    AddBone("bone_mouth", head->transform(), {0, -0.04f, 0});

    AddComponentIfNot<AnimatorFish>(_animatorOwner ? *_animatorOwner : object())->SetNodesBackward(std::move(tail));
}

void BoneBuilderFish::BuildRigids(std::span<const Ref<SceneObject>> nodes, size_t first) {
    constexpr float kMass = 1.1f;
    constexpr float kDrag = 2;
    constexpr size_t kLongChain = 4;
    if (first >= nodes.size() || !nodes[first]->parent()) {
        return;
    }

    // Existing components are reused, but their settings are overwritten.
    Ref<RigidBody> previous = AddComponentIfNot<RigidBody>(*nodes[first]->parent());
    previous->SetKinematic(true);
    previous->SetUseGravity(false);
    for (size_t index = first; index < nodes.size(); ++index) {
        const Ref<RigidBody> body = AddComponentIfNot<RigidBody>(*nodes[index]);
        body->SetUseGravity(false);
        body->SetMass(kMass);
        body->SetDrag(kDrag);

        const Ref<SixAxisJoint> joint = AddComponentIfNot<SixAxisJoint>(*nodes[index]);
        // The exchange connects the joint to the body before it and makes this body the next
        // link's partner.
        joint->SetConnectedBody(std::exchange(previous, body));
        joint->Edit().SetLinearMotion(AxisMotion::Locked);
        joint->Edit().SetAngularMotion(AxisMotion::Locked);
        // In a span of four or more nodes the first joint stays locked. For the tail built above,
        // nodes 2 and 3 bend and node 1 is rigid; with three nodes, every joint would bend.
        if (index > first || nodes.size() < kLongChain) {
            MakeSupple(joint->Edit());
        }
    }
}

}  // namespace zentrox
