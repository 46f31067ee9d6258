/*
 * Speeds up the spin of the pinned part while a punch is under way, and carries its motion between
 * copies. Each override also runs the flail base's version, and OnSerialize and OnDeserialize both
 * take the part's state ahead of the base's, an order that must match.
 */
#include "gadgets/blades/gadget_tonfa.h"

#include "engine/physics/joint.h"
#include "input/input_base.h"
#include "net/message_reader.h"
#include "net/message_writer.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetTonfa);

void GadgetTonfa::ListFields(FieldList& fields) {
    GadgetFlailBase::ListFields(fields);
    fields.Add("_acceleration", _acceleration);
    fields.Add("tonfaBody", tonfaBody);
}

void GadgetTonfa::OnCreate() {
    GadgetFlailBase::OnCreate();
    _attackRigidBody = tonfaBody;
}

bool GadgetTonfa::isHolderPunching() const { return _input && (_input->IsPunching(0) || _input->IsPunching(1)); }

void GadgetTonfa::OnStep() {
    GadgetFlailBase::OnStep();
    if (isEquiped() && tonfaBody && isHolderPunching()) {
        // The push follows the present spin, so a part at rest gets none. At 4 rad/s and the
        // default 15 it is 60 rad/s².
        tonfaBody->AddTorque(tonfaBody->angularVelocity() * _acceleration, Push::Acceleration);
    }
}

bool GadgetTonfa::OnSerialize(MessageWriter& writer) {
    _ballSyncer.WriteOnSerialize(writer, *tonfaBody);
    return GadgetFlailBase::OnSerialize(writer);
}

void GadgetTonfa::OnDeserialize(MessageReader& reader) {
    _ballSyncer.OnDeserialize(reader);
    GadgetFlailBase::OnDeserialize(reader);
}

void GadgetTonfa::FixedUpdateOnNetwork() {
    if (tonfaBody) {
        _ballSyncer.Sync(*tonfaBody);
    }
    GadgetFlailBase::FixedUpdateOnNetwork();
}

}  // namespace zentrox
