#pragma once

#include "battle/team.h"
#include "creatures/arms/enemy_arm.h"
#include "engine/physics/contact.h"
#include "engine/scene/component.h"
#include "gadgets/modules/catch_module.h"

namespace zentrox {

class Gadget;
class MessageReader;

/// The head of a chain, which pins itself to a body of another team or to a climbable wall that it touches. Only the
/// copy that owns the gadget decides; the others follow its messages.
class GadgetChainHook : public Component, public ContactListener {
public:
    bool isHooked() const { return _catchModule.isCatching(); }
    bool hookOnGround() const { return isHooked() && _groundDummy && _catchModule.connectedBody() == _groundDummy; }
    /// Zero when nothing is held.
    Vector3 hookPoint() const;
    Vector3 hookPosition() const { return _hookPosition; }

    bool canHook() const { return _canhook; }
    /// Withdrawing the permission lets go first.
    void SetCanHook(bool canHook);
    void SetTeam(eTEAM_ID team) { _teamId = team; }
    eTEAM_ID teamId() const { return _teamId; }
    void SetGadget(Ref<Gadget> gadget) { _gadget = gadget; }
    void SetWarpToAnchor(bool warp) { _warpToAnchor = warp; }

    /// Lets go, on the owning copy, and tells the others.
    void JointDestroy();
    void ClearEmeyArm() { _enemyArm.Clear(); }

    void OnContactBegin(const Collision& collision) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnStep() override;
    void OnLateFrame() override;

private:
    bool isLocal() const;
    bool CreateGroundHook(Vector3 point);
    void HookBody(const Collision& collision);
    void HookWall(const Collision& collision);
    bool ShouldLetGo() const;

    void RecvHook(MessageReader& reader);
    void RecvHookGround(MessageReader& reader);
    void RecvDeleteJoint(MessageReader& reader);

    CatchModule _catchModule{true, true};  ///< the head ends the winch's chain
    EnemyArm _enemyArm;
    Ref<Gadget> _gadget;
    Ref<Transform> _anchorPos;
    Ref<RigidBody> _rigidbody;
    Ref<RigidBody> _groundDummy;  ///< stands in for a wall; made on the first wall hook and kept
    Vector3 _hookPosition;
    eTEAM_ID _teamId = eTEAM_ID::P0;
    bool _canhook = false;
    bool _warpToAnchor = false;
};

}  // namespace zentrox
