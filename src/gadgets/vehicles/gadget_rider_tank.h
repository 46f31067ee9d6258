#pragma once

#include "gadgets/vehicles/gadget_rider.h"

namespace zentrox {

class AudioClip;
class AudioSource;
class Collider;
class GadgetTurret;
class Material;
class ParticleEmitter;
class Renderer;

/// A tracked vehicle with a gun turret welded on. While the turret holds, nobody can ride it: it crawls on by
/// itself, keeps level and turns back when it strays from the middle of the arena. A punch knocks the turret loose, and
/// from then on it is a vehicle like the others, driven forward or back.
class GadgetRiderTank : public GadgetRider {
public:
    float maxSpeed = 25;  ///< while it has its turret

    bool isBroken() const { return _broken; }
    Ref<GadgetTurret> turret() const { return _turret; }
    bool CanEquip(Ref<AttackSensorScissor> claw) const override;
    void Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) override;
    /// Knocks the turret off on the owning copy, and tells the others.
    void Break();

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnStep() override;
    void OnFrame() override;
    void FixedUpdateOnPurged() override;
    Ref<CreatureBody> HandleContactBegin(const Collision& collision) override;
    void GetSyncAxis(eAxisFlag& position, eAxisFlag& rotation) const override;
    void Controll() override;
    float AddForce(float vertical) override;

private:
    void BreakReal();
    void RecvBreak(MessageReader& reader);
    /// Turns it back towards the middle of the arena when it has crawled too far out.
    void SteerHome(RigidBody& body);

    bool _broken = false;
    float _swimRadius = 40;
    Ref<Joint> _turretJoint;
    Ref<GadgetTurret> _turret;
    Ref<ParticleEmitter> _brokeEffect;
    AssetRef<AudioClip> _brokeSound;
    std::vector<Ref<Renderer>> _trackRenderers;
    AssetRef<Material> _trackMaterial;
    Ref<AudioSource> _runAudio;
    Ref<RigidBody> _connectedBody;
    Ref<Collider> _coliBody;
    Ref<Collider> _coliTurret;
    float _ofset = 0;
    int _engine = 0;
};

}  // namespace zentrox
