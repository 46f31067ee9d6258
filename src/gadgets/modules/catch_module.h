#pragma once

#include "engine/core/math/vector.h"
#include "engine/core/ref.h"
#include "gadgets/modules/anchor_glide.h"

namespace zentrox {

class CreatureBody;
class DefaultSolver;
class IGetRigidBodies;
class Joint;
class MessageReader;
class MessageWriter;
class ParticleController;
class RigidBody;

/// One catch: a ball joint that pins a body of the catcher to a point on another body, and its record for the peers.
class CatchModule {
public:
    /// With `closesChain`, the catcher is the tip of a projected chain, whose stretch the hold then shares.
    explicit CatchModule(bool effect, bool closesChain = false) : _effect(effect), _closesChain(closesChain) {}

    /// Catches at a world point. False when something is held already, or `target` is not among `bodies`.
    bool CreateJoint(Ref<RigidBody> target, Ref<IGetRigidBodies> bodies, Ref<RigidBody> own, Vector3 point,
                     bool breakable);
    void CreateJoint(Ref<RigidBody> target, Ref<RigidBody> own, Vector3 anchor, Vector3 connectedAnchor,
                     bool breakable);
    /// The present hold never gives way, as one on something that cannot be pulled apart.
    void HoldFast();
    /// False when there was nothing to release.
    bool DestroyCatchJoint();
    /// To be called late in each frame.
    void LateStep();
    /// To be called in each physics step, just before the solver. When either body was set somewhere else since the
    /// last step, as a peer's copy of a creature jumps to where its owner has it, the caught body is held where it now
    /// lies: the joint would tear the two together across the jump.
    void HoldAcrossJumps();
    /// Holds the caught body where it lies now, and draws the caught point in toward `connectedAnchor`, in that
    /// body's frame, as `DrawStep` is called in each physics step.
    void DrawIn(Vector3 connectedAnchor);
    void DrawStep() { _drawing.Step(); }

    /// A joint that broke counts as released.
    bool isCatching() const { return _isCatching && _bodyCatchJoint; }
    /// The joint broke, and nobody has let go yet.
    bool isTorn() const { return _isCatching && !_bodyCatchJoint; }
    Ref<RigidBody> connectedBody() const;
    Vector3 connectedAnchor() const;
    /// On the catcher's own body.
    Vector3 anchor() const;
    /// Where the joint is in the world. There must be one.
    Vector3 connectPos() const;
    /// How far the caught point has been pulled off the catcher's anchor, in world units; 0 when nothing is held.
    float slip() const;

    void CalcRigidbodyId(Ref<IGetRigidBodies> bodies);
    bool WriteCatch(MessageWriter& writer, Ref<IGetRigidBodies> bodies);
    /// With `warp`, the own body is first moved onto the caught point; without it, a caught point that lies apart from
    /// the own anchor here is held where it lies. False when the record names nothing here.
    bool ReadCatch(MessageReader& reader, Ref<RigidBody> own, bool warp);

    Ref<CreatureBody> connectedCreature;
    int rigidBodyId = 0;  ///< of the caught body, among its owner's

private:
    bool _effect;
    bool _closesChain;
    Ref<Joint> _bodyCatchJoint;
    Ref<ParticleController> _connectEffect;
    AnchorGlide _drawing;
    Ref<DefaultSolver> myBodySolver;
    Ref<DefaultSolver> targetBodySolver;
    float _breakCountDown = 0;  ///< seconds until the joint can break; 0 for never
    float _slipBefore = 0;      ///< units between the anchors as the last step began
    bool _isCatching = false;
};

}  // namespace zentrox
