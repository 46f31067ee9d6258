/*
 * Drives the versus input panel through its own calls and through pad presses, and checks the row
 * texts against the values held in UIVersusSettings. Slots are zero-based in code and one-based on
 * screen, so slot 1 is the row starting with 2P. The level lives in the shared player info, while
 * the input choice reaches that info through Apply.
 */
#include "engine/ui/ui_inspection.h"
#include "input/settings/ui_versus_input_settings.h"
#include "tests/menus/versus_fixture.h"

namespace zentrox {
namespace {

class VersusInputsTest : public VersusTest {
protected:
    // Goes the way a player does, from the rules to the inputs, and waits out the transition
    // before looking the panel up, so the returned reference is to a panel that is already
    // showing.
    UIVersusInputSettings& OpenPanel() {
        OpenRules();
        Find<UIVersusRules>()->SwitchInput();
        RunSeconds(kTransitionSeconds);
        return *Find<UIVersusInputSettings>();
    }
};

TEST_F(VersusInputsTest, ASlotStepsThroughThePadsToTheComputerAndBack) {
    UIVersusInputSettings& panel = OpenPanel();
    EXPECT_TRUE(IsTextVisible("1P: Controller 1"));
    EXPECT_TRUE(IsTextVisible("2P: Controller 2"));
    EXPECT_FALSE(IsTextVisible("3P:"));

    // Slot 1 starts on Controller 2, so the first step wraps to the computer and the fourth
    // arrives there again after both pads.
    const std::vector<std::string> steps{"2P: CPU", "2P: Controller 1", "2P: Controller 2", "2P: CPU"};
    for (const std::string& row : steps) {
        panel.ChangeUserInput(1);
        EXPECT_TRUE(IsTextVisible(row)) << row;
    }
    EXPECT_EQ(panel.GetInputType(1), eInputType::Cpu);
    EXPECT_EQ(panel.GetInputType(0), eInputType::Local);
}

TEST_F(VersusInputsTest, TheFirstPlayerWithoutAPadIsOnTheKeyboard) {
    // Queued before the panel opens, so its rows are first built without pad 0.
    QueueInput(input_events::PadUnplugged{0});
    UIVersusInputSettings& panel = OpenPanel();
    EXPECT_TRUE(IsTextVisible("1P: Keyboard"));
    EXPECT_TRUE(IsTextVisible("2P: CPU"));
    panel.ChangeUserInput(1);
    EXPECT_TRUE(IsTextVisible("2P: Keyboard"));
    EXPECT_FALSE(IsTextVisible("Controller 1"));
}

TEST_F(VersusInputsTest, ASlotWhosePadIsPulledOutGoesToTheComputer) {
    UIVersusInputSettings& panel = OpenPanel();
    // A level other than 0 is set first; otherwise the later check for 0 would pass without any
    // reset.
    UIVersusSettings::GetPlayerInfo(1)._aiLevel = 2;
    ASSERT_TRUE(IsTextVisible("2P: Controller 2"));

    QueueInput(input_events::PadUnplugged{1});
    RunFrames(3);
    EXPECT_TRUE(IsTextVisible("2P: CPU"));
    EXPECT_FALSE(IsTextVisible("Controller 2"));
    EXPECT_EQ(UIVersusSettings::GetPlayerInfo(1)._aiLevel, 0);
    panel.Apply();
    EXPECT_EQ(UIVersusSettings::GetPlayerInfo(1).inputType, eInputType::Cpu);
    EXPECT_EQ(UIVersusSettings::GetPlayerInfo(0).inputType, eInputType::Local);
    EXPECT_EQ(UIVersusSettings::GetPlayerInfo(0).inputIndex, 0);
}

TEST_F(VersusInputsTest, RightAndLeftChooseTheComputersLevelOnItsRow) {
    UIVersusInputSettings& panel = OpenPanel();
    panel.ChangeUserInput(1);
    UIVersusSettings::GetPlayerInfo(1)._aiLevel = 2;
    // Three steps from the computer: Controller 1, Controller 2, then the computer again, where
    // the level of 2 has to be gone.
    panel.ChangeUserInput(1);
    panel.ChangeUserInput(1);
    panel.ChangeUserInput(1);
    ASSERT_EQ(UIVersusSettings::GetPlayerInfo(1)._aiLevel, 0) << "choosing the computer again starts it afresh";

    Press(PadElement::DPadDown);
    // The level wraps both ways: right goes 0, 1, 2, 0 and left goes from 0 straight to 2. Level 0
    // has no suffix on its row.
    for (const auto& [button, level, row] : {std::tuple{PadElement::DPadRight, 1, "2P: CPU (Hard)"},
                                             {PadElement::DPadRight, 2, "2P: CPU (Easy)"},
                                             {PadElement::DPadRight, 0, "2P: CPU"},
                                             {PadElement::DPadLeft, 2, "2P: CPU (Easy)"}}) {
        Press(button);
        EXPECT_EQ(UIVersusSettings::GetPlayerInfo(1)._aiLevel, level);
        EXPECT_TRUE(IsTextVisible(row)) << row;
    }

    // A pad's row has no level.
    Press(PadElement::DPadUp);
    Press(PadElement::DPadRight);
    EXPECT_EQ(UIVersusSettings::GetPlayerInfo(0)._aiLevel, 0);
    EXPECT_TRUE(IsTextVisible("1P: Controller 1"));
}

TEST_F(VersusInputsTest, OnlineASlotWithoutAPadIsANetworkPlayer) {
    UIVersusInputSettings& panel = OpenPanel();
    UIVersusSettings::Mode = UIVersusSettings::eMode::Network;
    panel.ChangeUserInput(1);
    EXPECT_TRUE(IsTextVisible("2P: Network"));

    Press(PadElement::DPadDown);
    // On a computer's row this press would raise the level to 1; on a network row it has to stay
    // 0.
    Press(PadElement::DPadRight);
    EXPECT_EQ(UIVersusSettings::GetPlayerInfo(1)._aiLevel, 0);

    panel.Apply();
    EXPECT_EQ(UIVersusSettings::GetPlayerInfo(0).inputType, eInputType::Local);
    EXPECT_EQ(UIVersusSettings::GetPlayerInfo(1).inputType, eInputType::Netw);
}

}  // namespace
}  // namespace zentrox
