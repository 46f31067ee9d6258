#include "online/transport/search_setting.h"

#include <gtest/gtest.h>

#include "screens/lobby/ui_network.h"
#include "tests/support/game_fixture.h"

namespace zentrox {
namespace {

using SearchSettingTest = GameTest;

TEST_F(SearchSettingTest, RuleAndHyperStepRoundInEitherDirection) {
    struct Step {
        int add;
        eMatchRule rule;
        eVersusHyper hyper;
    };
    SearchSetting setting;
    for (const Step& step :
         {Step{-1, eMatchRule::Vs_Tag, eVersusHyper::Off}, Step{-1, eMatchRule::Vs_Solo, eVersusHyper::On},
          Step{2, eMatchRule::Any, eVersusHyper::Any}, Step{4, eMatchRule::Vs_Solo, eVersusHyper::On}}) {
        setting.ChangeVersusRule(step.add);
        setting.ChangeHyperRule(step.add);
        EXPECT_EQ(setting.versusRule(), step.rule) << step.add;
        EXPECT_EQ(setting.versusHyper(), step.hyper) << step.add;
    }
}

TEST_F(SearchSettingTest, ARoomsFilterComesBackAndItsUnknownOrWildValuesAreLeftOut) {
    SearchSetting hosted;
    hosted.SetVersusRule(eMatchRule::Vs_Tag);
    hosted.SetVersusHyper(eVersusHyper::Off);
    hosted.localPlayer = 2;
    hosted.SetCreature(7);
    EXPECT_EQ(hosted.CreateFilter(), (RoomFilter{{0, 2}, {1, 2}, {2, 2}, {3, 7}}));

    SearchSetting listed;
    listed.SetFilter(hosted.CreateFilter());
    EXPECT_EQ(listed.CreateFilter(), hosted.CreateFilter());

    // What another peer published may be anything: out of range is not taken, and a key of no meaning is skipped.
    SearchSetting wild;
    wild.SetFilter({{0, 99}, {1, -1}, {2, 7}, {3, 100000}, {12, 1}});
    EXPECT_EQ(wild.CreateFilter(), SearchSetting().CreateFilter());
}

TEST_F(SearchSettingTest, TheRoomLineShowsTheRuleAndHyperMode) {
    SearchSetting setting;
    setting.SetFilter({{0, 1}, {2, 2}});
    EXPECT_EQ(setting.RuleString(), "Rule:Duel");
    EXPECT_EQ(setting.HyperModeString(), "Hyper mode:Disabled");
    EXPECT_EQ(SearchSetting::RuleToString(eMatchRule::Coop), "Any");
}

TEST(RoomListPages, TenRoomsToAPage) {
    EXPECT_EQ(UINetworkUsers::PageCount(0), 1);
    EXPECT_EQ(UINetworkUsers::PageCount(10), 1);
    EXPECT_EQ(UINetworkUsers::PageCount(11), 2);
    EXPECT_EQ(UINetworkUsers::PageCount(23), 3);
}

}  // namespace
}  // namespace zentrox
