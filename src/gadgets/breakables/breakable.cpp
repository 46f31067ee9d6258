/*
 * Wears a prop down while objects on a team's layer rub against it, and breaks it once. Worn-out
 * toughness leads to Break, which a copy that is not local refuses unless forced. Break and
 * RecvBreak both end in BreakOnce, whose flag lets BreakReal run a single time.
 */
#include "gadgets/breakables/breakable.h"

#include "engine/physics/rigid_body.h"
#include "framework/physics/layer_util.h"

namespace zentrox {

REGISTER_COMPONENT(Breakable);
REGISTER_COMPONENT(BreakableKinematic);

void Breakable::ListFields(FieldList& fields) {
    fields.Add("_tough", _tough);
    fields.Add("_breakObject", _breakObject);
}

// Any peer may send it, because a shot breaks what it hits on the shooter's copy.
void Breakable::OnStart() { RegisterMessageHandler(&Breakable::RecvBreak, MSG_BREAK, eSender::Anyone); }

void Breakable::OnContactStay(const Collision& collision) {
    if (LayerUtil::GetTeam(collision.otherObject->layer()) != eTEAM_ID::UNDEF) {
        AddVelocityDamage(collision.relativeVelocity.magnitude());
    }
}

void Breakable::AddVelocityDamage(float rate) {
    if (_tough <= 0) {
        return;
    }
    // Speed times time: at a relative speed of 5, a toughness of 10 lasts two seconds of contact.
    _tough -= Time::kStepSeconds * rate;
    if (_tough <= 0) {
        Break(false, false);
    }
}

void Breakable::Break(bool /*effect*/, bool networkForce) {
    if (_isBroken || !(isLocal() || networkForce)) {
        return;
    }
    if (isOnline()) {
        Log::Info("SendBreak:{0}", name());
        MessageWriter writer = SendMessageStart(MSG_BREAK);
        SendMessageEnd(writer, eNetworkChannels::Reliable);
    }
    BreakOnce();
}

void Breakable::RecvBreak(MessageReader& /*reader*/) {
    Log::Info("RecvBreak:{0}", name());
    BreakOnce();
}

void Breakable::BreakOnce() {
    // The flag is set before the break, so a message that arrives after a local break does
    // nothing.
    if (!std::exchange(_isBroken, true)) {
        BreakReal();
    }
}

void Breakable::BreakReal() {
    // Moved out first, since as a child it would be hidden and destroyed along with the prop.
    _breakObject->transform().SetParent(transform().parent());
    _breakObject->SetActive(true);

    // Online it has to stay, so that late messages still find it.
    object().SetActive(false);
    if (!isOnline()) {
        Destroy(object());
    }
}

void BreakableKinematic::BreakReal() { _breakObject->GetComponent<RigidBody>()->SetKinematic(false); }

}  // namespace zentrox
