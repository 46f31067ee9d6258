#include "app/play_script.h"
#include "creatures/arms/arm_controller.h"
#include "engine/input/input.h"
#include "engine/scene/transform.h"
#include "gadgets/gadget.h"
#include "tests/battle/battle_fixture.h"
#include "touch/touch_helpers.h"

namespace zentrox {
namespace {

/// The places that a script names by what the player sees there, in a match on the ring.
class PointsInBattleTest : public BattleTest {
protected:
    void Play(std::string_view text) {
        PlayScript script(dataFolder().Write("test.play", text));
        for (script.Advance(); !script.isFinished(); script.Advance()) {
            RunFrames(1);
        }
    }

    /// Where the script's finger 1 touched the screen.
    Vector2 Touched() {
        Play("touch 1 down at nearest gadget");
        EXPECT_EQ(Input::touches().size(), 1);
        const Vector2 place = Input::touches().empty() ? Vector2::zero : Input::touches()[0].position;
        Play("touch 1 up at nearest gadget");
        return place;
    }
};

TEST_F(PointsInBattleTest, TheNearestGadgetIsTheFreeOneThatAFingerThereLandsOn) {
    Begin({.players = 2, .gadget = eGadgetType::Sword, .leftGadget = eGadgetType::Sword});
    // The rival lets both of its blades go, and they are laid between the two, one near the player and one farther
    // off; the ring's own gadgets lie farther still, and the player's are in its claws.
    const Vector3 player = fighter(0).cachedPos();
    const Vector3 ahead = ProjectOnPlane(fighter(1).cachedPos() - player, Vector3::up).normalized();
    const Vector3 right = Cross(Vector3::up, ahead);
    ArmController& rival = *fighter(1).armController();
    const std::array blades{rival.GetGadget(0), rival.GetGadget(1)};
    rival.Purge(0, false, false);
    rival.Purge(1, false, false);
    ASSERT_TRUE(RunUntil(
        [&] { return blades[0]->state() == Gadget::eSTATE::Idle && blades[1]->state() == Gadget::eSTATE::Idle; }, 5));
    blades[0]->transform().SetPosition(player + ahead * 3 - right * 2);
    blades[1]->transform().SetPosition(player + ahead * 7 + right * 2);
    ASSERT_TRUE(RunUntil([&] { return blades[0]->CanEquip(nullptr) && blades[1]->CanEquip(nullptr); }, 5));
    const Vector2 near = Touched();
    EXPECT_EQ(GadgetUnder(near), blades[0]);

    // Once the rival has taken the near one back, the other is the nearest.
    rival.Equip(blades[0], 0, false);
    RunFrames(2);
    const Vector2 far = Touched();
    EXPECT_EQ(GadgetUnder(far), blades[1]);
}

}  // namespace
}  // namespace zentrox
