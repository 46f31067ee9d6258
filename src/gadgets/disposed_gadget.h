#pragma once

#include "engine/scene/component.h"
#include "gadgets/gadget_type.h"

namespace zentrox {

class Gadget;

/// Marks where a stage offers a gadget. On a gadget's own object it offers that one, and otherwise it spawns one.
class DisposedGadget : public Component {
public:
    Ref<Gadget> gadgetInstance;  ///< null until it has been spawned

protected:
    void ListFields(FieldList& fields) override;
    Routine OnStartRoutine() override;

private:
    Routine Spawn();
    void AddIdentity() const;

    eGadgetType _gadget = eGadgetType::None;
    eGadgetFlags _gadgetFlags = eGadgetFlags::None;
    int _networkId = 0;  ///< below NETWORK_ID_GADGET_OBJECTS it is not networked
    bool _canpaignOnly = false;
    int _color = 0;  ///< 0 leaves it as it is
};

}  // namespace zentrox
