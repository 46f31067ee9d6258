/*
 * Holds a creature while it makes its entrance. The base class finds the body above it and freezes
 * its rotation about X, and CrearureRelease undoes this. The subclasses call the base OnStart
 * first and then check _body before they add their own part: a fading glow, a gadget to equip, a
 * climb out of the ground or a ride on the dragon. SpawnPositionMod works earlier, on the spawn
 * position.
 */
#include "creatures/entrances/creature_starter.h"

#include "battle/effects/particle_controller.h"
#include "creatures/appearance/damage_fx.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/entrances/dragon.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "gadgets/disposed_gadget.h"
#include "gadgets/gadget.h"

namespace zentrox {

REGISTER_COMPONENT(CreatureStarter);
REGISTER_COMPONENT(CreatureStarterShine);
REGISTER_COMPONENT(CreatureStarterEquip);
REGISTER_COMPONENT(CreatureStarterUnderGround);
REGISTER_COMPONENT(CreatureStarterDragon);

namespace {

constexpr float kBurialDepth = 10;  ///< units

}  // namespace

void CreatureStarter::OnStart() {
    _body = GetComponentInParent<CreatureBody>();
    if (_body) {
        _body->mainRigidbody()->SetFrozenAxes(FrozenAxes::RotationX);
    }
}

void CreatureStarter::CrearureRelease() {
    if (_body) {
        // This clears every frozen axis on the main rigidbody, not just the one set in OnStart.
        _body->mainRigidbody()->SetFrozenAxes(FrozenAxes::None);
    }
}

void CreatureStarterShine::ListFields(FieldList& fields) { fields.Add("_shader", _shader); }

void CreatureStarterShine::OnStart() {
    CreatureStarter::OnStart();
    if (!_body) {
        return;
    }
    for (const Ref<DamageFX>& marks : _body->GetComponentsInChildren<DamageFX>()) {
        std::ranges::copy(marks->cachedMaterials(), std::back_inserter(_materials));
    }
    StartRoutine(Fadeout());
}

Routine CreatureStarterShine::Fadeout() {
    for (const AssetRef<Material>& material : _materials) {
        // Saved in the order of _materials, since the loop at the end pairs the two lists by
        // index.
        _originalShader.push_back(material->shader());
        material->SetShader(_shader);
        material->SetKeyword("_EMISSION", true);
    }
    // The ratio loses the elapsed time each frame, so after a quarter of a second it is 0.75 and
    // the red and green parts are 2.8 * 0.75 = 2.1.
    for (float ratio = 1; ratio > 0; ratio -= Time::delta()) {
        for (const AssetRef<Material>& material : _materials) {
            material->SetColor("_EmissionColor", spawnColor * ratio);
        }
        co_await NextFrame();
    }
    // The creature stays held until the glow has run out.
    CrearureRelease();
    for (size_t i = 0; i < _materials.size(); ++i) {
        _materials[i]->SetShader(_originalShader[i]);
        _materials[i]->SetKeyword("_EMISSION", false);
        _materials[i]->SetColor("_EmissionColor", Color::black);  // the lit shader adds it whatever the keyword
    }
}

void CreatureStarterEquip::ListFields(FieldList& fields) {
    CreatureStarterShine::ListFields(fields);
    fields.Add("_disposedGadget", _disposedGadget);
    fields.Add("_right", _right);
}

void CreatureStarterEquip::OnStart() {
    CreatureStarterShine::OnStart();
    if (_body) {
        StartRoutine(EquipExec());
    }
}

Routine CreatureStarterEquip::EquipExec() {
    // Waits as long as it takes for the gadget to exist. This routine runs beside Fadeout, so the
    // gadget may be taken up before the glow ends.
    while (!_disposedGadget->gadgetInstance) {
        co_await NextFrame();
    }
    const Ref<Gadget> gadget = _disposedGadget->gadgetInstance;
    gadget->SetKinematic(false);
    _body->armController()->Equip(gadget, _right, true);
}

void CreatureStarterUnderGround::ListFields(FieldList& fields) {
    fields.Add("_upSpeed", _upSpeed);
    fields.Add("_effects", _effects);
    fields.Add("_pos", _pos);
}

void CreatureStarterUnderGround::SpawnPositionMod(Vector3& position) {
    // Keeps the point before burial, while the creature is placed 10 units lower: a spawn height
    // of 2 becomes -8.
    _pos = position;
    position.y -= kBurialDepth;
}

void CreatureStarterUnderGround::OnStart() {
    CreatureStarter::OnStart();
    if (!_body) {
        // OnLateFrame uses _body unchecked, so it must be switched off when there is none.
        isDone = true;
        return;
    }
    // While kinematic, the body is not pulled down by gravity, and OnLateFrame alone moves it.
    _body->SetKinematic(true);
    // The effect's own height replaces that of the spawn point, and is also where the climb ends.
    _pos.y = _effects->transform().position().y;
    _effectInstance = Instantiate(_effects, _pos, _effects->transform().rotation());
    _effectInstance->object().SetActive(true);
}

void CreatureStarterUnderGround::OnLateFrame() {
    if (isDone) {
        return;
    }
    Transform& rising = _body->transform();
    // At the default speed of 5, a frame of 0.02 seconds lifts the creature by 0.1 units.
    rising.SetPosition(rising.position() + Vector3::up * (_upSpeed * Time::delta()));
    if (rising.position().y >= _pos.y) {
        CrearureRelease();
        _body->SetKinematic(false);
        isDone = true;
        _effectInstance->Stop(false);
    }
}

void CreatureStarterDragon::ListFields(FieldList& fields) { fields.Add("_dragon", _dragon); }

// The incoming position is ignored, and the creature starts at the dragon's joint.
void CreatureStarterDragon::SpawnPositionMod(Vector3& position) { position = _dragon->joint()->transform().position(); }

void CreatureStarterDragon::OnStart() {
    CreatureStarter::OnStart();
    if (_body) {
        _dragon->SetMaster(_body);
    }
}

}  // namespace zentrox
