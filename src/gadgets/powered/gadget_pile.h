#pragma once

#include <array>

#include "framework/physics/raycast_manager.h"
#include "gadgets/gadget.h"
#include "gadgets/modules/tap_modules.h"

namespace zentrox {

class ParticleEmitter;

/// A pile driver worn on the claw. A tap of the trigger drives the pile out along its track; the first creature that
/// it meets in that thrust takes a very hard blow, then the pile crawls back, which the gauge shows as its energy. A
/// new shot leaves only from rest.
class GadgetPile : public Gadget {
public:
    MEMBER_ENUM(ePILE_STATE, uint8_t, None, Longen, Return);

    ePILE_STATE pileState() const { return _state; }
    float energy() const override { return _energy; }
    float Range() const override { return 4; }
    bool GetAiTrigger(bool& trigger, Ref<VoskAi> ai) override;
    void SetRight(int right, bool reverse) override;
    void TriggerAction() override;
    void TriggerReleaseAction() override;
    bool ModifyAiPurge(bool& throwing, Ref<VoskAi> ai) override;
    eGadgetTriggerType GetTriggerType(int right) const override {
        return right == Right() ? eGadgetTriggerType::Tap : eGadgetTriggerType::None;
    }
    /// Drives the pile out, on the owning copy, and tells the others.
    void Shoot();

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnGetParent(Ref<RigidBody> body) override;
    void OnStep() override;
    void OnFrame() override;
    eAttackType continuous() const override;
    float GetCustomAttackSpeed(Ref<RigidBody> body, Vector3 relativeVelocity, CreatureBody& damagedBody) override;
    Ref<CreatureBody> HandleCollision(const Collision& collision, bool stay) override;

private:
    bool isThrusting() const { return _state == ePILE_STATE::Longen && !_pileHit; }
    void ShootReal();
    void UpdatePile();
    void RecvShoot(MessageReader& /*reader*/) { ShootReal(); }

    AssetRef<AudioClip> _shootSe;
    AssetRef<AudioClip> _hitSe;
    Ref<SceneObject> _hitParticle;  ///< pooled, popped where a thrust lands
    Ref<ParticleEmitter> _shotParticle;
    std::array<Ref<ParticleEmitter>, 2> _shotPatrileLR;  ///< by the holding hand
    float _pileLongTime = 0.2f;                          ///< seconds of the thrust
    float _pileReturnTime = 3.8f;                        ///< seconds of the way back
    Ref<Transform> _pile;
    Ref<Transform> _handle;
    std::array<Vector3, 2> pileLocalPositions;  ///< at rest and driven out
    float pileLength = 0;

    ePILE_STATE _state = ePILE_STATE::None;
    bool _pileHit = false;   ///< the present thrust has met a creature
    float _triggetTime = 0;  ///< of the last shot, on the battle's step clock
    float _energy = 1;
    TapModule tapModule;
    TapAiModule tapAiModule;
    Ref<CreatureBody> _body;
    RaycastHandle raycastId;
};

}  // namespace zentrox
