/*
 * Ties visuals to gadgets in three independent ways: particles played from the damage event,
 * effect instances switched by the gadget's state, and an animator whose animation set can be
 * swapped. The first reacts to an event, while the second checks the state each frame.
 */
#include "gadgets/effects/gadget_effects.h"

#include "engine/animation/animator.h"
#include "engine/render/effects/particle_emitter.h"
#include "gadgets/gadget.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetEffects);
REGISTER_COMPONENT(EffectOnGadget);
REGISTER_COMPONENT(GadgetAnimController);

void GadgetEffects::ListFields(FieldList& fields) {
    fields.Add("_onTakeDamage", _onTakeDamage);
    fields.Add("_gadget", _gadget);
}

void GadgetEffects::OnStart() {
    // The particles are optional, but once they are set the gadget must be too.
    if (_onTakeDamage) {
        _gadget->onTakeDamage.Subscribe(_onTakeDamage.get(), &ParticleEmitter::Play);
    }
}

void EffectOnGadget::ListFields(FieldList& fields) {
    fields.Add("_effectTransform", _effectTransform);
    fields.Add("_prefab", _prefab);
}

void EffectOnGadget::OnStart() {
    _gadget = GetComponent<Gadget>();
    for (const LocalTransformCache& place : _effectTransform) {
        // Instances are children of this object, so they move with the gadget from the stored
        // place.
        place.Get(_instances.emplace_back(Instantiate(_prefab, transform()))->transform());
    }
    // Sets the visibility at once, so that effects on an unused gadget don't show before the first
    // frame update.
    OnFrame();
}

void EffectOnGadget::OnFrame() {
    const bool isInUse = _gadget->isEquiped() || _gadget->state() == Gadget::eSTATE::Purged;
    for (const Ref<SceneObject>& instance : _instances) {
        instance->SetActive(isInUse);
    }
}

void GadgetAnimController::ListFields(FieldList& fields) {
    fields.Add("_animator", _animator);
    fields.Add("_armNode", _armNode);
}

void GadgetAnimController::SetAnimController(AssetRef<AnimationSet> controller) const {
    _animator->SetAnimations(std::move(controller));
}

}  // namespace zentrox
