#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/render/material.h"
#include "gadgets/modules/gadget_module.h"

namespace zentrox {

class MaterialReplacer;
class MeshRenderer;
class WeaponTrail;

/// The beam of an energy blade. It grows out of the hilt and back in half a second, spends energy while it is out and
/// regains it while it is in, goes out when the energy is spent, and glows in its holder's colour. Only the owner
/// switches it; the other copies follow its one-byte message and grow or shrink the beam themselves.
class LightSaberModule : public GadgetModule {
public:
    static constexpr float bladeRatioDelta = 2;  ///< of the length, a second

    /// Once, from the gadget's creation. The gadget hands the `MsgExState` message to `RecvBlade`.
    void Init(Ref<Gadget> gadget);
    /// From the gadget's parent hook, with the body that holds it or none.
    void OnGetParent(Ref<RigidBody> body);
    /// From the gadget's destruction.
    void Release();
    /// In each physics step.
    void Step(Gadget::eSTATE state, float consumeRatio, float recoverRatio = 1);

    bool bladeOn() const { return _bladeOn; }
    /// Only the owner switches, and not on without the least energy.
    void SetBladeOn(bool on);
    float bladeRatio() const { return _bladeRatio; }
    float energy() const { return _energy; }
    void SetEnergy(float energy) { _energy = std::clamp(energy, 0.0f, 1.0f); }
    bool enegyActive() const { return _energy >= _energyMinNeed; }
    /// Growing or shrinking towards the state it was switched to.
    bool isBladeTansiting() const { return _bladeOn ? _bladeRatio < 1 : _bladeRatio > 0; }
    float energyConsumePerSec() const;
    float enegyConsumeBladeRatio() const { return _enegyConsumeBladeRatio; }
    void SetEnegyConsumeBladeRatio(float ratio) { _enegyConsumeBladeRatio = ratio; }
    /// A beam at length 0 also hides its objects.
    bool bladeObjectActivation = false;

    void ColorChange(int colorIndex);
    void UpdateScale();
    void SendBlade() const;
    void RecvBlade(MessageReader& reader) { _bladeOn = reader.ReadByte() == 1; }

    /// The owner has switched the beam.
    Event<bool> onBladeChange;

    void ListFields(FieldList& fields);

private:
    void ShowBlades(bool active) const;
    void Forget();

    std::vector<Ref<MeshRenderer>> _sabers;  ///< at least one
    std::vector<Color> _saberColors;         ///< one for each colour of a creature
    AssetRef<AudioClip> _bladeOnSound;
    AssetRef<AudioClip> _bladeOffSound;
    float _energyConsumePerSec = 0.03f;
    float _energyMinNeed = 0;  ///< above 0 it also hides a spent beam
    float _energyRecoverPerSec = 0.1f;
    float _enegyConsumeBladeRatio = 1;  ///< it spends only from this length on
    bool _bladeOn = true;

    std::vector<Ref<WeaponTrail>> _attackTrailObjects;
    AssetRef<Material> _bladeMat;  ///< shared by every beam once coloured
    Vector3 _bladeScale = Vector3::one;
    float _bladeRatio = 1;
    float _energy = 1;
    bool _needActive = true;
    bool awaked = false;
    Ref<MaterialReplacer> _parentReplacer;
    Ref<CreatureBody> _parentCreature;
};

}  // namespace zentrox
