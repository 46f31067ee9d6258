#pragma once

#include "battle/battle_manager.h"
#include "creatures/body/creature_body.h"
#include "creatures/creature_type.h"
#include "gadgets/gadget_type.h"
#include "tests/support/game_fixture.h"

namespace zentrox {

class UIPlayerHud;

/// A versus match on the real ring. Its fighters take turns between the two teams, and nobody touches the controls.
class BattleTest : public GameTest {
protected:
    using GameTest::GameTest;

    static constexpr const char* kStage = "stage_ring";
    /// Stands in for the selection, to which a match returns.
    static constexpr const char* kSelector = "theme_sample";

    struct Rules {
        int fighters = 2;
        int players = 4;  ///< any further fighters are the computer's
        int wins = 1;
        int seconds = 0;
        eGadgetType gadget = eGadgetType::None;      ///< in everyone's right hand
        eGadgetType leftGadget = eGadgetType::None;  ///< and in the left
        int aiLevel = 0;                             ///< as the versus rules number it
    };

    /// Runs up to the first frame of the ready sign.
    void Enter(const Rules& rules);
    /// Runs until the fight has been called and the sign has gone.
    void AwaitFight();
    void Begin(const Rules& rules);
    /// Runs through the next scene change, and returns where it led.
    std::string AwaitScene();

    /// Drops a creature onto its back, and runs until its count has begun.
    void TurnOver(CreatureBody& body);

    static BattleManager& battle() { return *BattleManager::Instance(); }
    static CreatureBody& fighter(int slot);
    static UIPlayerHud& hud(int slot);
    /// The texts that one player's HUD shows.
    static std::vector<std::string> TextsOf(int slot);
};

}  // namespace zentrox
