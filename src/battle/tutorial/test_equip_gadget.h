#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class Gadget;

/// Puts its gadget into its own object's grip as it starts, as the player's side holds one, to look at a gadget held
/// without a creature. Nothing in the game uses one.
class TestEquipGadget : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    Ref<Gadget> _gadget;
};

}  // namespace zentrox
