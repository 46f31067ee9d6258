#include "battle/cameras/battle_camera.h"
#include "creatures/arms/arm_controller.h"
#include "gadgets/gadget.h"
#include "screens/battle/ui_player_hud.h"
#include "tests/battle/battle_fixture.h"

namespace zentrox {
namespace {

using BattleView = BattleTest;

/// A club that a player holds at rest lies forward beside the opponent in the view, rather than standing up across
/// it.
TEST_F(BattleView, AHeldClubLeavesTheMiddleOfTheViewToTheOpponent) {
    Begin({.fighters = 2, .players = 1, .gadget = eGadgetType::Bat});
    RunSeconds(4);
    const Gadget& club = *fighter(0).armController()->GetGadget(1);
    const IBattleCamera& view = *hud(0).battleCamera();
    const Vector3 grip = view.WorldToViewportPoint(club.transform().position());
    const Vector3 tip = view.WorldToViewportPoint(club.tipPosition());
    const Vector3 enemy = view.WorldToViewportPoint(fighter(1).centerPos());

    EXPECT_LT(tip.y - grip.y, 0.1f) << "it stands up";
    for (const Vector3 point : {grip, tip, view.WorldToViewportPoint(club.centerPosition())}) {
        EXPECT_GT(std::abs(point.x - enemy.x), 0.1f) << "it crosses the opponent";
    }
}

}  // namespace
}  // namespace zentrox
