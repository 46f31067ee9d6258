#pragma once

#include "gadgets/kinds/gadget_swing_impact.h"
#include "gadgets/modules/tap_modules.h"

namespace zentrox {

class AudioSource;
class Collider;
class GadgetChainHook;
class SplineChainVariable;

/// Shoots a hooked head on a chain. A tap fires it, and the chain pays out link by link; holding the trigger reels it
/// back, pulling a hooked rival in, or the holder up to a hooked wall. A punch swings the head round like a flail.
class GadgetChainLauncher : public GadgetSwingImpact {
public:
    static constexpr int ChainIterateForward = 5;
    static constexpr int ChainIterateBack = 15;

    /// 0 at rest, 1 paying out, -1 reeling in.
    int Mode() const { return _mode; }
    /// Only the copy that owns the gadget decides it.
    void SetMode(int mode);
    float chainRatio() const { return _chainRatio; }
    Ref<GadgetChainHook> chainHook() const { return _chainHook; }
    Ref<SplineChainVariable> spline() const { return _spline; }

    float energy() const override { return _chainRatio; }
    int GetRigidbodyIndex(Ref<RigidBody> body) const override;
    Ref<RigidBody> GetRigidbody(int index) const override;
    void SetRight(int right, bool reverse) override;
    void SetMassRatio(float ratio) override;
    bool OnPurge(bool throwing) override;
    bool GetAiTrigger(bool& trigger, Ref<VoskAi> ai) override;
    void TriggerAction() override;
    bool TriggerStayAction() override;
    void TriggerReleaseAction() override;
    eGadgetTriggerType GetTriggerType(int right) const override;
    float Range() const override;
    void OnContactStay(const Collision& collision) override;

    bool OnSerialize(MessageWriter& writer) override;
    void OnDeserialize(MessageReader& reader) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStart() override;
    void OnStep() override;
    void OnTeamChange(eTEAM_ID team) override;
    void OnGetParent(Ref<RigidBody> body) override;
    void CreateJoint() override;
    void RelayedCollisionEnter(const Collision& collision) override;
    Ref<SceneObject> CollisionContactCluster(Ref<SceneObject> part) const override;
    void FixedUpdateOnNetwork() override;

private:
    void OnModeChanged();
    void SetLengthRatio(float ratio);
    void Dock();
    void PayOut();
    void ReelIn();
    void Swing(const PhysicsRotationSyncerArm& arm);
    void JointDestroy();
    void RecvMode(MessageReader& reader);

    Ref<GadgetChainHook> _chainHook;
    bool _warpToAnchor = true;
    Ref<RigidBody> _rootRigid;
    Ref<RigidBody> _endRigid;
    Ref<SplineChainVariable> _spline;
    float _chainSpeed = 0.5f;      ///< of the whole length, a second
    float _chainSpeedBack = 0.5f;  ///< the same while reeling in
    float _chainRatio = 1;
    Vector3 _endDefaultPosition;  ///< of the docked head; zero leaves it where the chain puts it
    float _accel = 0;
    std::vector<Ref<Collider>> _chaincolliders;
    bool _firstReload = false;
    Ref<Transform> _homePosition;
    bool _lockRotation = false;
    Ref<Joint> _endJoint;
    bool _setBodyLayer = false;
    AssetRef<AudioClip> _launchSound;
    Ref<AudioSource> _audioSource;
    int _mode = 0;
    float _chainMassChace = 0;
    TapModule tapModule;
    TapAiModule _tapAi;
    int _stay = 0;     ///< steps for which the trigger counts as held
    int _skipped = 0;  ///< reeling steps in a row that a taut chain has blocked
    float _swingAccel = 200;
    bool _heavyMode = false;
    Ref<VoskAi> _voskAi;
    TransformSyncer _ballSyncer{eAxisFlag::All, eAxisFlag::None, true};
};

}  // namespace zentrox
