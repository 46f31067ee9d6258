#pragma once

#include "gadgets/battle_gadget_manager.h"
#include "gadgets/gadget.h"
#include "tests/creatures/creature_fixture.h"

namespace zentrox {

/// A battle with a gadget registry.
class GadgetTest : public CreatureTest {
protected:
    void SetUp() override;

    /// Fresh from its template, and in nobody's hand.
    Ref<Gadget> MakeGadget(eGadgetType type, Vector3 position = {});
    /// Held still, as a stage offers it.
    Ref<Gadget> Lay(eGadgetType type, Vector3 position);
    /// In the hand at once.
    Ref<Gadget> Give(const Fighter& fighter, eGadgetType type, int right = 0);
    /// Winds the arm up and strikes.
    void Punch(const Fighter& fighter, int right = 0);
    /// Lets go of what the hand holds, at a throw's least speed.
    void Throw(const Fighter& fighter, Vector3 direction, int right = 0);
};

}  // namespace zentrox
