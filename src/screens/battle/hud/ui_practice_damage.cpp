/*
 * This adds up the damage of one attacker's combo on the watched body and shows it with the
 * highest impact speed and the gadget used. `OnDamage` collects hits and restarts a countdown,
 * `OnStep` ends the combo when that runs out, and `OnLateFrame` writes the text. The body must be
 * set before `OnStart`, which subscribes to its damage event.
 */
#include "screens/battle/hud/ui_practice_damage.h"

#include "creatures/body/creature_body.h"
#include "creatures/spawning/creature_spawner_practice.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "gadgets/gadget.h"
#include "screens/battle/ui_pause.h"

namespace zentrox {
namespace {

// Counted in steps, not frames. Each counted hit sets the countdown back to this.
constexpr int kComboSteps = 10;
/// A graze by something else does not break a combo.
constexpr float kGrazeDamage = 0.1f;
constexpr float kLingerSeconds = 1;

}  // namespace

REGISTER_COMPONENT(UIPracticeDamage);

void UIPracticeDamage::ListFields(FieldList& fields) {
    fields.Add("_body", _body);
    fields.Add("_damage", _damage);
    fields.Add("_speed", _speed);
    fields.Add("_icon", _icon);
}

void UIPracticeDamage::OnStart() {
    object().SetActive(!CreatureSpawnerPractice::isCampaignOpponentIsPartner());
    _body->onDamage.Subscribe(this, &UIPracticeDamage::OnDamage);
}

// Hits by different parts of one attacker must compare equal, so they are traced to its main rigid
// body. Without an attacker or such a body, the hitting transform itself stands for it; a hit
// without a transform goes to the running combo.
Ref<Transform> UIPracticeDamage::AttackerOf(Ref<Transform> hitBy) const {
    if (!hitBy) {
        return _lastHit;
    }
    const Ref<IAttacker> attacker = hitBy->object().GetComponentInParent<IAttacker>();
    return attacker && attacker->mainRigidbody() ? Ref<Transform>(attacker->mainRigidbody()->transform()) : hitBy;
}

void UIPracticeDamage::OnDamage(float damage, float /*staminaDamage*/, Ref<Transform> hitBy,
                                const Collision* collision) {
    const Ref<Transform> attacker = AttackerOf(hitBy);
    if (attacker != _lastHit) {
        // While a combo runs, another attacker's hit of 0.1 or less is dropped whole: it neither
        // adds to the sum nor extends the countdown.
        if (damage <= kGrazeDamage && _count > 0) {
            return;
        }
        BeginCombo(attacker);
    }
    _count = kComboSteps;
    _frameDamage += damage;
    // Squares are compared to find the top speed, and the root is taken only for the text: a
    // square of 25 reads as 5 m/s.
    if (collision && collision->relativeVelocity.sqrMagnitude() > _sqrVelo) {
        ShowSpeed(collision->relativeVelocity.sqrMagnitude());
    }
}

void UIPracticeDamage::BeginCombo(Ref<Transform> attacker) {
    _lastHit = attacker;
    _frameDamage = 0;
    ShowSpeed(0);

    const Ref<Gadget> gadget = attacker->object().GetComponentInParent<Gadget>();
    _icon->SetEnabled(static_cast<bool>(gadget));
    if (gadget) {
        _icon->SetSprite(GadgetDictionary::Instance()->GetGadgetInfo(gadget->gadgetType())->iconSprite);
    }
}

void UIPracticeDamage::ShowSpeed(float sqrSpeed) {
    _sqrVelo = sqrSpeed;
    _speed->SetText(sqrSpeed > 0 ? Format("{0:F} m/s", std::sqrt(sqrSpeed)) : "");
}

void UIPracticeDamage::OnStep() {
    if (_count > 0 && --_count == 0) {
        // With the attacker forgotten, even the same one begins a new combo with its next hit,
        // which resets the speed and the icon.
        _lastHit = nullptr;
        _frameDamage = 0;
    }
}

void UIPracticeDamage::OnLateFrame() {
    // Deactivating would stop this very hook, and the panel would never come back.
    object().GetComponentInParent<Canvas>()->SetEnabled(UIPause::PauseState() != UIPause::ePauseState::PhotoMode);

    // The sum drops to zero when the combo closes, yet its text stays. After a combo of 12.5 the
    // panel keeps 12.5 for a second and then changes to 0.0.
    _zeroStay = _frameDamage != 0 ? 0 : _zeroStay + Time::delta();
    if (_frameDamage != 0 || _zeroStay > kLingerSeconds) {
        _damage->SetText(Format("{0:F1}", _frameDamage));
    }
}

}  // namespace zentrox
