#pragma once

#include "engine/core/math/curve.h"
#include "engine/render/material.h"
#include "gadgets/kinds/gadget_twohand_shuriken.h"

namespace zentrox {

class AudioSource;
class HyperMode;
class Light;
class LineSegmentBeam;
class LineSegmentRenderer;
class MaterialReplacer;
class MeshRenderer;
class ParticleController;

/// A sword for both claws that, in its holder's hyper mode, charges while both triggers are held and, once charged,
/// looses a beam along its blade on the next punch. The beam pushes and burns all that it passes until the charge
/// drains, but a guarding arm stops it. Only the owner changes its state; the copies follow one byte.
class GadgetExcalibur : public GadgetTwohandShuriken {
public:
    MEMBER_ENUM(eState, uint8_t, Normal, Charged, Emission);

    /// The looks of one of the holder's colours.
    struct TeamColor {
        void ListFields(FieldList& fields);
        void Apply(GadgetExcalibur& sword) const;

        AssetRef<Material> _bladeMaterial;
        AssetRef<Material> _tubeMaterial;
        AssetRef<Material> _particleMaterial;
        AssetRef<Material> _gatherMaterial;
        Gradient _chargeColor;  ///< over the charge, for the flash while it gathers
        Color _lightColor = Color::white;
    };

    static constexpr float triggerThresould = 0.3f;  ///< of each arm's stamina, for the computer to charge

    eState ExcaliburState() const { return _state.value(); }
    float chargingRatio() const { return _chargingRatio; }
    float energy() const override { return _energy; }
    bool isHyperMode() const;

    void Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) override;
    bool OnPurge(bool throwing) override;
    void ColorChange(int color) override;
    void ModifyLookPosition(Vector3& position, float& additiveZ, bool mine) const override;
    bool canAiPunch() const override { return ExcaliburState() == eState::Charged; }
    bool GetAiTrigger(bool& trigger, Ref<VoskAi> ai) override;
    bool GetAiTriggerOtherSide(bool& trigger, Ref<VoskAi> ai) override { return GetAiTrigger(trigger, ai); }
    eGadgetTriggerType GetTriggerType(int right) const override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnGetParent(Ref<RigidBody> body) override;
    void OnStep() override;

private:
    void SetState(eState state);
    void OnExcaliburState(eState state);
    void RecvState(MessageReader& reader) { _state.Set(reader.ReadEnum(eState::Emission)); }
    void SendState();
    bool isCharging() const;
    bool isEitherArmPunching() const;
    void BeamHit();
    void ForgetColors();
    Routine FadeOut();

    Ref<Light> _light;
    Ref<LineSegmentRenderer> _lineSeg;
    Ref<MeshRenderer> _bladeRenderer;
    std::vector<TeamColor> _teamColors;
    std::vector<Ref<ParticleController>> _particles;
    std::vector<Ref<SceneObject>> _emissionObjects;  ///< shown only while the beam is out
    std::vector<Ref<ParticleController>> _gather;    ///< shown while charged
    float _hitAccel = 100;
    float _hitRadius = 2;
    Ref<Transform> _range;  ///< the far end of the beam
    float _damage = 10;     ///< a second
    float _energy = 0;
    Ref<LineSegmentBeam> _beamEffect;

    Observable<eState> _state{eState::Normal};
    float _chargingRatio = 0;
    int _colorIndex = 0;
    float ineffectiveTime = 0;
    Ref<AudioSource> _audio;
    Ref<HyperMode> _hyperMode;
    Ref<MaterialReplacer> _parentReplacer;
    RoutineHandle _fadeOut;
};

}  // namespace zentrox
