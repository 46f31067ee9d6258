#pragma once

#include "framework/sound/sound_effect_info.h"
#include "gadgets/skills/skill.h"

namespace zentrox {

class Gadget;
class InputBase;
class Material;
class ParticleController;
struct Collision;
struct ContactPoint;

NAMED_ENUM(eImpactState, uint8_t, NORMAL, CHARGING, HYPER);

/// The enchantment: both claws closed and both punching for a little over a second, and for the rest of that hyper
/// mode the claws and held gadgets glow, the arms never tire below half their stamina, and every punch that lands is
/// followed by a second blow a moment later. Drills are never enchanted.
class SkillImpact : public SkillArmAction<eImpactState> {
public:
    using eSTATE = eImpactState;

    static constexpr float ArmMinStamina = 0.5f;
    static constexpr float kActivationSeconds = 1.1f;
    static constexpr float kPushSeconds = 0.5f;

    bool isActivated() const { return state() == eSTATE::HYPER; }
    float chargingTime() const { return _charging; }
    float hitDelay() const { return _hitDelay; }
    /// Blows that have been started and not yet finished.
    int blowsUnderWay() const { return _blowsUnderWay; }
    int colorIndex() const { return _color; }
    /// The hit effect that the blows of this creature's colour variant show.
    Ref<ParticleController> hitEffect() const;

    bool AiIsPunching(bool& punching, int right) override;
    bool AiCrawTrigger(bool& trigger, int right) override;
    bool AiArmVerocityRatio(Vector3& /*ratio*/, int /*right*/, Vector3 /*curretPosRetio*/) override { return false; }
    bool isCharging() const override { return state() != eSTATE::HYPER; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnStep() override;
    void SendState() override;

private:
    static bool CheckAvailableGaget(const Ref<Gadget>& gadget);

    void OnEquip(Ref<Gadget> gadget, int arm);
    void OnPurge(Ref<Gadget> gadget, int arm);
    bool SetFrames(const Ref<Gadget>& gadget, int arm) const;
    void StopFrames(int arm) const;
    static void SetGadgetFlash(const Ref<Gadget>& gadget);
    static void SetGadgetNormal(const Ref<Gadget>& gadget);
    void OnPunchHit(Ref<CreatureBody> victim, const Collision& collision, const ContactPoint& contact,
                    Ref<Gadget> gadget);
    void OnGadgetHit(Ref<Gadget> gadget, int arm, const Collision& collision);
    Routine PunchExec(Ref<CreatureBody> victim, Ref<Collider> hitCollider, Vector3 localPoint, Vector3 direction);
    void OnChangeState(eSTATE state);
    void RecvState(MessageReader& reader);

    Ref<InputBase> _inputBase;
    std::vector<AssetRef<Material>> _frameMaterials;      ///< one for each colour variant
    std::vector<Ref<ParticleController>> _effectPrefabs;  ///< and a hit effect for each
    std::array<Ref<ParticleController>, 2> _enchantFramesArm;
    std::array<Ref<ParticleController>, 2> _enchantFrames;
    SoundEffectInfo _sound;
    float _hitAccel = 200;
    float _hitDelay = 0.2f;

    std::array<Ref<Gadget>, 2> _gadgets;
    std::array<float, 2> _prevHit{-1, -1};
    int _color = 0;
    float _charging = 0;
    int _blowsUnderWay = 0;
};

}  // namespace zentrox
