#pragma once

#include <set>

#include "battle/team.h"
#include "framework/physics/raycast_manager.h"
#include "gadgets/gadget_type.h"
#include "gadgets/modules/anchor_glide.h"
#include "gadgets/modules/catch_module.h"
#include "net/network_platform_behaviour.h"

namespace zentrox {

class Collider;
class Gadget;
class InputBase;
class ParticleFader;
class PhysicsRotationSyncerArm;
struct RayHit;

/// A claw. It looks between its jaws with short rays; closed on an enemy it holds on, crushes, and at last bursts, and
/// snapped shut on a weapon it may wrench that away. It also offers its arm the nearest loose gadget.
class AttackSensorScissor : public NetworkPlatformBehaviour {
public:
    MEMBER_ENUM(eScissorHit, int, None, Body, Gadget);

    Ref<CreatureBody> myBody() const { return _myBody; }
    Ref<PhysicsRotationSyncerArm> myArm() const { return _myArm; }
    eTEAM_ID teamId() const;
    Ref<InputBase> inputBase() const;

    bool attacking() const;
    void SetAttacking(bool attack);
    /// After a burst the claw is held open for a while.
    bool explodeCooling() const;
    bool overAttaking() const;
    /// The attack is too old to parry.
    bool overPickup() const;
    bool catching() const { return catchModule.isCatching(); }
    bool isCatchingGadgets() const { return !catchGadget.empty(); }
    /// Where the jaws close.
    Vector3 scissorPosition() const { return _scissorPoint.at(0)->position(); }
    /// To the farthest claw point.
    float CalcFarDistance(Vector3 pos) const;

    /// Only the local copy lets go, and tells its replicas.
    void DestroyCatchJoint();
    /// Returns whether any gadget was pinned.
    bool ReleaseCatchGadgets();

    bool sensing = true;
    eScissorHit castHit = eScissorHit::None;  ///< what lay between the jaws at the last cast
    Ref<Gadget> hitGadget;                    ///< touches the claw
    Ref<Gadget> pickupGadget;                 ///< what the arm may take now
    eGadgetFlags gadgetFlags = eGadgetFlags::None;

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;
    void OnStart() override;
    void OnStep() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    static constexpr uint8_t MSG_CATCH = 1;
    static constexpr uint8_t MSG_RELEASE = 2;
    static constexpr uint8_t MSG_PARRY = 3;
    static constexpr uint8_t MSG_PARRYRES = 4;
    static constexpr uint8_t MSG_CATCH_GADETS_RELEASE = 5;

    struct PinnedGadget {
        Ref<Gadget> gadget;
        Ref<Joint> joint;
        AnchorGlide glide;                     ///< brings the point that was struck into the jaws
        std::vector<Ref<Collider>> colliders;  ///< the gadget's, which pass through the claw while it holds them
        Ref<PhysicsRotationSyncerArm> holder;  ///< the arm that it was wrenched from, which it passes too; may be none
    };

    int rayCount() const { return static_cast<int>(_scissorPoint.size() / 2); }
    /// Where the simulation has that point of the jaws: the casts meet the bodies there, not where they are shown.
    Vector3 SimulatedJawPoint(int index) const;
    bool isRecoveringFromBurst() const;
    void UpdatePickupCandidate();
    void CheckRaycastResult();
    void Bite(const RayHit& hit, Ref<CreatureBody> victim);

    bool CreateCatch(Ref<RigidBody> target, Vector3 point, Ref<CreatureBody> body);
    void OnCreateJoint();
    void OnDestroyJoint();
    void UpdateJoint();
    /// Just before the solver in each physics step: a hold that either body's jump left apart holds on.
    void KeepHold();
    void Crush(CreatureBody& victim) const;
    void BuildUpBurst(Vector3 point);
    void SendCatch(CreatureBody& victim);
    void RecvCatch(MessageReader& reader);
    void RecvRelease(MessageReader& reader);
    /// Lets go of a replica's hold whose release came in the frame of its catch, once that frame has shown it.
    void ReleaseLateHold();

    void TryParry(Ref<Gadget> gadget, const RayHit& hit, CreatureBody& holder);
    /// Pins the gadget to the claw. A `holder` given is the arm that let it go, whose jaws still lie about it: the
    /// gadget passes through them while it is pinned.
    void ParryCatch(Ref<Gadget> gadget, Vector3 point, Ref<PhysicsRotationSyncerArm> holder = nullptr);
    /// Lets go of a gadget that the claw wrenched away: its joint goes, and it meets the arm again.
    void LetGo(const PinnedGadget& pinned);
    void UpdateCatchedGadgets();
    void SendGadgetPoint(uint8_t subId, const Gadget& gadget, Vector3 point);
    void RecvParry(MessageReader& reader);
    void RecvParryRes(MessageReader& reader);
    void RecvCatchGadgetsRelease(MessageReader& reader);

    /// In pairs, each the two ends of a ray. The first is where the claw's effects show.
    std::vector<Ref<Transform>> _scissorPoint;

    Ref<CreatureBody> _myBody;
    Ref<PhysicsRotationSyncerArm> _myArm;
    Ref<Transform> _gadPoint;
    int _right = 0;
    float _scissorLength = 0;

    bool _attaking = false;
    float _beginTime = 0;
    float _attackingTime = 0;  ///< seconds for which the present body has been held
    float _explodeTime = 0;
    float _pickupExtendTime = 0;
    eRaycastState _state = eRaycastState::None;
    RaycastHandle _raycastIndex;
    int _caughtFrame = -1;     ///< when the owner's latest catch reached this replica
    bool _releaseDue = false;  ///< the owner let go within that frame

    CatchModule catchModule{false};
    Ref<ParticleController> _effect;
    Ref<ParticleFader> _concentrate;
    std::vector<PinnedGadget> catchGadget;
    std::set<Ref<Gadget>> parryGadgets;  ///< tried already in this attack
};

}  // namespace zentrox
