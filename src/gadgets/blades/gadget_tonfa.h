#pragma once

#include "gadgets/kinds/gadget_flail_base.h"

namespace zentrox {

/// A club that turns on a pin across its side handle. While its holder punches, it spins up the way that it already
/// turns, and whirls over the claw into what stands before it.
class GadgetTonfa : public GadgetFlailBase {
public:
    float inertiaRatio() const override { return 0.4f; }

    bool OnSerialize(MessageWriter& writer) override;
    void OnDeserialize(MessageReader& reader) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStep() override;
    void FixedUpdateOnNetwork() override;

private:
    bool isHolderPunching() const;

    float _acceleration = 15;  ///< per second: the spin's own share that it gains each second of a punch
    Ref<RigidBody> tonfaBody;  ///< the part that turns on the pin
    TransformSyncer _ballSyncer{eAxisFlag::None, eAxisFlag::All, false};
};

}  // namespace zentrox
