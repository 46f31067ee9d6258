/*
 * Answers hits by leaving pooled marks, switching sets of objects or putting a prefab in a
 * target's place. BrokenEffect, HitObjectSwitch and HitReplace share the Effect interface, while
 * HitReplacer passes its own contacts on to a HitReplace.
 */
#include "gadgets/breakables/hit_reactions.h"

#include "engine/physics/rigid_body.h"
#include "framework/pools/pool_manager.h"

namespace zentrox {
namespace {

void SetAllActive(const std::vector<Ref<SceneObject>>& objects, bool active) {
    for (const Ref<SceneObject>& object : objects) {
        object->SetActive(active);
    }
}

}  // namespace

REGISTER_COMPONENT(BrokenEffect);
REGISTER_COMPONENT(HitObjectSwitch);
REGISTER_COMPONENT(HitReplace);
REGISTER_COMPONENT(HitReplacer);
REGISTER_COMPONENT(HitDestructible);

void BrokenEffect::ListFields(FieldList& fields) {
    fields.Add("_prefab", _prefab);
    fields.Add("_booleanMaskObjects", _booleanMaskObjects);
}

void BrokenEffect::Effect(const Collision& collision) {
    Effect(collision.firstContact().point, collision.firstContact().normal);
}

void BrokenEffect::Effect(Vector3 point, Vector3 normal) {
    // Turns the mark's up axis to the surface normal, so that it lies against what was struck.
    PoolManager::PopInstance(_prefab, point, Quaternion::FromTo(Vector3::up, normal), nullptr, {}, _limitCount);
    if (!std::exchange(_maskObjectActive, true)) {
        SetAllActive(_booleanMaskObjects, true);
    }
}

void HitObjectSwitch::ListFields(FieldList& fields) {
    fields.Add("_beforeObjects", _beforeObjects);
    fields.Add("_afterObjects", _afterObjects);
}

void HitObjectSwitch::Effect(const Collision& /*collision*/) {
    // The order matters for an object in both lists: it ends up active.
    SetAllActive(_beforeObjects, false);
    SetAllActive(_afterObjects, true);
}

void HitReplace::ListFields(FieldList& fields) {
    fields.Add("_prefab", _prefab);
    fields.Add("_target", _target);
}

void HitReplace::Effect() {
    // A hidden target does not use up the single replacement, so a hit after it is shown again
    // still works.
    if (_done || !_target || !_target->object().activeInHierarchy()) {
        return;
    }
    // The copy takes the target's pose and parent, so this comes before the target is destroyed.
    Instantiate(_prefab, _target->position(), _target->rotation(), _target->parent());
    Destroy(_target->object());
    _done = true;
}

void HitReplacer::OnContactBegin(const Collision& collision) {
    // Looks for HitReplace itself, so the other effects are not set off this way.
    if (const Ref<HitReplace> struck = collision.otherObject->GetComponent<HitReplace>()) {
        struck->Effect();
    }
}

void HitDestructible::ListFields(FieldList& fields) { fields.Add("rigidbodies", rigidbodies); }

}  // namespace zentrox
