#pragma once

#include "gadgets/gadget.h"
#include "gadgets/modules/tap_modules.h"

namespace zentrox {

class BoxCollider;
class SplineChain;

/// A blade of segments strung on a chain. Folded it is a stiff sword; a tap lets the segments loose and stretches the
/// chain out over a second into a whip, whose point a punch lashes round, and another tap draws it back in. Guards do
/// not stop the segments.
class GadgetGarian : public Gadget {
public:
    /// Folded, lengthening, extended and shortening; one byte on the wire.
    MEMBER_ENUM(State, uint8_t, Idle, Logen, Long, Short);
    static constexpr float LogRatio = 2.5f;  ///< of the joints' rest spacing, reached by lengthening

    State longMode() const { return _longMode; }
    float stateTime() const { return _stateTime; }
    /// Of the rest spacing.
    float anchorRatio() const { return _anchorRatio; }

    void SetRight(int right, bool reverse) override;
    bool GetAiTrigger(bool& trigger, Ref<VoskAi> ai) override;
    void TriggerAction() override;
    void TriggerReleaseAction() override;
    eGadgetTriggerType GetTriggerType(int right) const override;
    Ref<Renderer> attackRenderer() const override;
    float Range() const override;

    bool OnSerialize(MessageWriter& writer) override;
    void OnDeserialize(MessageReader& reader) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStep() override;
    void OnGetParent(Ref<RigidBody> body) override;
    bool IsGuarded(const Collider& collider) const override;
    Ref<SceneObject> CollisionContactCluster(Ref<SceneObject> part) const override;
    void FixedUpdateOnNetwork() override;

private:
    void SetLongMode(State state);
    void OnStateChanged();
    void SetConnectedAnchorRatio(float ratio);
    void StraightenSegments() const;
    void FitBoxes() const;
    void Lash(const PhysicsRotationSyncerArm& arm);
    void RecvState(MessageReader& reader);

    TapModule tapModule;
    TapAiModule tapAiModule;
    Ref<SplineChain> _splineChain;
    std::vector<Vector3> _connectedAnchors;  ///< as built
    std::vector<Vector3> _restPositions;     ///< of the segments, folded
    Ref<RigidBody> _chainEnd;
    std::vector<Ref<Joint>> _joints;
    std::vector<Ref<BoxCollider>> _collides;
    AssetRef<AudioClip> _changeSound;
    bool _through = true;
    bool _gravity = true;
    State _longMode = State::Idle;
    float _stateTime = 1;
    float _anchorRatio = 1;
    /// Where the spacing stood as the blade began to lengthen or shorten, which it goes on from: a jump would tear
    /// every joint open at once.
    float _ratioAtChange = 1;
    bool _created = false;
    Ref<VoskAi> _voskAi;
    Ref<RigidBody> _ball;
    float _swingAccel = 100;
    TransformSyncer _ballSyncer{eAxisFlag::All, eAxisFlag::None, true};
    Ref<Renderer> _tipRenderer;
};

}  // namespace zentrox
