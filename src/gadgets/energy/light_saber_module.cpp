/*
 * Moves a set of beam meshes between no length and full length, and drains or refills an energy
 * value from 0 to 1 as it goes. Init has to come first, since it records the full scale that
 * UpdateScale multiplies. SetBladeOn changes only the wanted state, on the owning copy, and sends
 * it; Step then turns that state into length, sound and visibility on whichever copy runs it.
 * Colour follows the holder's MaterialReplacer through a subscription that OnGetParent takes and
 * Forget drops.
 */
#include "gadgets/energy/light_saber_module.h"

#include "battle/battle_manager.h"
#include "battle/effects/effects_manager.h"
#include "creatures/appearance/material_replacer.h"
#include "creatures/body/creature_body.h"
#include "engine/render/effects/weapon_trail.h"
#include "engine/render/mesh_renderer.h"
#include "gadgets/gadget_messages.h"

namespace zentrox {

void LightSaberModule::ListFields(FieldList& fields) {
    fields.Add("_sabers", _sabers);
    fields.Add("_saberColors", _saberColors);
    fields.Add("_bladeOnSound", _bladeOnSound);
    fields.Add("_bladeOffSound", _bladeOffSound);
    fields.Add("_energyConsumePerSec", _energyConsumePerSec);
    fields.Add("_energyMinNeed", _energyMinNeed);
    fields.Add("_energyRecoverPerSec", _energyRecoverPerSec);
    fields.Add("enegyConsumeBladeRatio", _enegyConsumeBladeRatio);
    fields.Add("_bladeOn", _bladeOn);
}

void LightSaberModule::Init(Ref<Gadget> gadget) {
    // A second call must not read the scale again, because UpdateScale may have flattened the
    // beams by then.
    if (awaked) {
        return;
    }
    awaked = true;
    Setup(gadget);
    _attackTrailObjects = gadget->GetComponentsInChildren<WeaponTrail>(true);
    // Later loops use each beam without a null check and rely on this.
    std::erase(_sabers, nullptr);
    if (!_sabers.empty()) {
        _bladeScale = _sabers.front()->transform().localScale();
    }
    _bladeRatio = _bladeOn ? 1 : 0;
    UpdateScale();
    // Until a holder gives it theirs, it shows the first colour.
    ColorChange(0);
}

void LightSaberModule::UpdateScale() {
    for (const Ref<MeshRenderer>& saber : _sabers) {
        // Only the local y axis carries the length: a full y scale of 0.8 at ratio 0.5 gives 0.4.
        saber->transform().SetLocalScale({_bladeScale.x, _bladeScale.y * _bladeRatio, _bladeScale.z});
        if (bladeObjectActivation) {
            saber->object().SetActive(_bladeRatio > 0);
        }
    }
}

void LightSaberModule::ColorChange(int colorIndex) {
    if (_saberColors.empty() || _sabers.empty()) {
        return;
    }
    constexpr float kGlow = 1.5f;
    // The index wraps round, so with four colours index 5 picks colour 1.
    const Color color = _saberColors[static_cast<size_t>(colorIndex) % _saberColors.size()];
    // The first call gives all beams one material, so that a single SetColor below recolours them
    // together.
    if (!_bladeMat) {
        _bladeMat = _sabers.front()->material();
        for (const Ref<MeshRenderer>& saber : _sabers) {
            saber->SetSharedMaterial(_bladeMat);
        }
    }
    _bladeMat->SetColor("_EmissionColor", color * kGlow);
    for (const Ref<WeaponTrail>& trail : _attackTrailObjects) {
        trail->SetTint(color);
    }
}

void LightSaberModule::OnGetParent(Ref<RigidBody> body) {
    if (!body) {
        _parentCreature = nullptr;
        Forget();
        return;
    }
    _parentCreature = body->GetComponentInParent<CreatureBody>();
    const Ref<MaterialReplacer> replacer = body->GetComponentInParent<MaterialReplacer>();
    // The old subscription goes before the new one is taken, so the module listens to one replacer
    // at a time.
    if (replacer && replacer != _parentReplacer) {
        Forget();
        _parentReplacer = replacer;
        // The event reports only later changes, so the present colour is fetched here.
        ColorChange(replacer->color());
        replacer->onChangeColor.Subscribe(_gadget.get(), [this](int color) { ColorChange(color); });
    }
}

void LightSaberModule::Forget() {
    if (_parentReplacer) {
        _parentReplacer->onChangeColor.UnsubscribeAll(_gadget.get());
        _parentReplacer = nullptr;
    }
}

void LightSaberModule::Release() { Forget(); }

float LightSaberModule::energyConsumePerSec() const {
    return _parentCreature && _parentCreature->isHyper() ? 0 : _energyConsumePerSec;
}

void LightSaberModule::SetBladeOn(bool on) {
    // The least energy is asked for only when switching on; Step depends on being able to switch
    // off at 0.
    if (!_gadget || !_gadget->isLocal() || on == _bladeOn || (on && _energy < _energyMinNeed)) {
        return;
    }
    // Handlers run before the state changes: bladeOn() still returns the old value, and the new
    // one is the argument.
    onBladeChange.Raise(on);
    _bladeOn = on;
    if (_gadget->isOnlineAndLocal()) {
        SendBlade();
    }
}

void LightSaberModule::SendBlade() const {
    MessageWriter writer = _gadget->SendMessageStart(GadgetMsgIds::MsgExState);
    writer.WriteByte(_bladeOn ? 1 : 0);
    _gadget->SendMessageEnd(writer, eNetworkChannels::PreferReliable);
}

void LightSaberModule::Step(Gadget::eSTATE state, float consumeRatio, float recoverRatio) {
    if (!BattleManager::Instance() || !_gadget) {
        return;
    }
    const float step = Time::kStepSeconds;
    // With the default threshold of 1 a growing beam costs nothing. At 0.03 a second and a
    // consumeRatio of 1, full energy lasts about 33 seconds.
    if (_bladeRatio >= _enegyConsumeBladeRatio && _parentCreature && !_parentCreature->isHyper()) {
        _energy = std::max(0.0f, _energy - _energyConsumePerSec * consumeRatio * step);
        if (_energy == 0) {
            SetBladeOn(false);
        }
    }
    // The clamp on shrinking makes the length exactly 0, so this comparison holds once the beam is
    // fully in.
    if (_bladeRatio == 0) {
        _energy = std::min(1.0f, _energy + _energyRecoverPerSec * step * recoverRatio);
    }

    // In any other state the beam draws in although _bladeOn may stay true, and it grows again
    // once held.
    const bool held = state == Gadget::eSTATE::Equiped || state == Gadget::eSTATE::Purged;
    const Vector3 at = _sabers.empty() ? _gadget->position() : _sabers.front()->transform().position();
    if (held && _bladeOn) {
        if (_bladeRatio < 1) {
            // Sounds start only from the very ends, so a beam reversed halfway stays silent.
            if (_bladeRatio == 0) {
                EffectsManager::SoundEffect(_bladeOnSound, at);
            }
            _bladeRatio = std::min(1.0f, _bladeRatio + bladeRatioDelta * step);
            UpdateScale();
        }
    } else if (_bladeRatio > 0) {
        if (_bladeRatio == 1) {
            EffectsManager::SoundEffect(_bladeOffSound, at);
        }
        _bladeRatio = std::max(0.0f, _bladeRatio - bladeRatioDelta * step);
        UpdateScale();
    }

    if (_energyMinNeed > 0) {
        // With a least need of 0.2, a drawn-in beam stays hidden until energy rises above 0.2.
        const bool active = _bladeRatio > 0 || _energy > _energyMinNeed;
        if (active != _needActive) {
            _needActive = active;
            ShowBlades(active);
        }
    }
}

void LightSaberModule::ShowBlades(bool active) const {
    for (const Ref<MeshRenderer>& saber : _sabers) {
        saber->object().SetActive(active);
    }
}

}  // namespace zentrox
