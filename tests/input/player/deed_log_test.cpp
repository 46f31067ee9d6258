/*
 * Listens to the log for lines that begin with "Deed:" and checks which of them a gadget brings
 * about. A sword from the loadout must log no pick-up, while the same sword thrown, come to rest
 * and equipped again must log one.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "creatures/arms/arm_controller.h"
#include "engine/core/log.h"
#include "gadgets/gadget.h"
#include "tests/touch/touch_fixture.h"

namespace zentrox {
namespace {

/// The lines that the touch player's creature writes as it begins to do something, which the play scripts read.
class DeedLogTest : public TouchBattleTest {
protected:
    bool Logged(std::string_view deed) const { return std::ranges::find(deeds, deed) != deeds.end(); }

    std::vector<std::string> deeds;
    // Declared after deeds, so it is built later and destroyed earlier, and cannot write to a
    // vector that is gone.
    Log::Listener listener{[this](LogLevel, std::string_view line) {
        if (line.starts_with("Deed:")) {
            deeds.emplace_back(line);
        }
    }};
};

TEST_F(DeedLogTest, TheLoadoutsGadgetIsNoPickUpButTheSameTakenBackFromTheFloorIs) {
    Begin({.gadget = eGadgetType::Sword});
    const Ref<ArmController> arms = fighter(0).armController();
    const Ref<Gadget> sword = arms->GetGadget(1);
    ASSERT_TRUE(sword);
    RunSeconds(1);
    EXPECT_FALSE(Logged("Deed:PickUp:Right"));

    Tap(GadgetSign(1));
    ASSERT_TRUE(RunUntil([&] { return Logged("Deed:Throw:Right"); }, 2));
    // The sword has to come to rest before it is requested again.
    ASSERT_TRUE(RunUntil([&] { return sword->state() == Gadget::eSTATE::Idle; }, 5));
    EXPECT_FALSE(Logged("Deed:PickUp:Right"));
    sword->RequestEquip(arms, 1);
    EXPECT_TRUE(RunUntil([&] { return Logged("Deed:PickUp:Right"); }, 1));
}

}  // namespace
}  // namespace zentrox
