#pragma once

#include "framework/caches/time_cache.h"
#include "gadgets/skills/skill_arm_charge_action.h"

namespace zentrox {

class AudioSource;
class BulletInBeam;
class Light;
class LineSegmentRenderer;
class Material;
class Renderer;

NAMED_ENUM(eKamehamehaState, uint8_t, NORMAL, CHARGING, EMISSION, AFTER);

/// The beam: both arms out to one side with both claws guarding charge it, and a punch fires a stream of small bullets
/// from between the claws at the target, drawn as one glowing line through them. It lasts at least 1.5 s and, while
/// both punches are held, up to 5.5 s; its end ends hyper mode.
class SkillKamehameha : public SkillArmChargeAction<eKamehamehaState> {
public:
    using eSTATE = eKamehamehaState;

    static constexpr float MAX_CHARGE = 8;
    static constexpr float EMISSION_MIN = 1.5f;
    static constexpr float EMISSION_MAX = 5.5f;
    static constexpr float EMISSION_RANGE = EMISSION_MAX - EMISSION_MIN;

    /// The midpoint of the claws, worked out once a frame.
    Vector3 effectPos() const;
    /// The colour of the creature's colour variant that the beam, its light and its effects take.
    Color effectColor() const;
    int colorIndex() const { return _color; }
    float launchSpeed();
    float chargeRatio() const { return _chargeRatio; }
    void SetChargeRatio(float ratio) { _chargeRatio = ratio; }
    int bulletCount() const { return static_cast<int>(_bulletList.size()); }

    bool Purge(int right) override;
    bool AiArmVerocityRatio(Vector3& ratio, int right, Vector3 curretPosRetio) override;
    bool AiIsPunching(bool& punching, int right) override;
    bool AiCrawTrigger(bool& trigger, int right) override;
    bool AiDash(bool& dash, bool& jump) override;
    bool RequestTap() override { return _chargeRatio > kCharged && state() == eSTATE::CHARGING; }
    bool isCharging() const override { return state() == eSTATE::NORMAL || state() == eSTATE::CHARGING; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStart() override;
    void OnStep() override;
    void OnLateFrame() override;
    void PlayEffect() override;

private:
    static constexpr float kCharged = 1.5f;

    void Emit();
    void Charge(eSTATE before);
    void SetLight(bool on) const;
    void PlayEffectEmit() const;
    void StopEffectEmit() const;
    void DrawLine();
    void OnChangeState(eSTATE state);
    void RecvState(MessageReader& reader);

    std::vector<AssetRef<Material>> _altMaterials;  ///< one for each colour variant
    std::vector<Ref<ParticleEmitter>> _emitEffects;
    std::vector<Ref<Renderer>> _emitEffectRenders;    ///< take the variant's colour when firing starts
    std::vector<Ref<Renderer>> _chargeEffectRenders;  ///< and these when charging starts
    Ref<LineSegmentRenderer> _lineSegmentRenderer;
    Ref<Light> _light;
    std::vector<Ref<BulletInBeam>> _bulletList;
    int m_bulletCount = 0;
    float _chargeRatio = 0;
    float _launchSpeed = 0;
    float _emitTime = 0;
    float _stateTime = 0;
    float _emitInterval = 0.1f;
    Ref<AudioSource> _loop;
    Ref<BulletInBeam> bulletPrefab;
    int _color = 0;
    mutable TimeCache<Vector3> _effectPos;
};

}  // namespace zentrox
