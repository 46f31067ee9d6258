/*
 * Checks that a search setting keeps its meaning through each of its forms: choices stepped by
 * hand, the numeric filter of a room, a text of five digits, the search text and the lines shown
 * to the player. Values taken from outside are compared with a fresh setting, which shows that
 * what does not fit leaves the defaults alone. The last test covers the page count of the room
 * list.
 */
#include "online/transport/search_setting.h"

#include <gtest/gtest.h>

#include "screens/lobby/ui_network.h"
#include "tests/support/game_fixture.h"

namespace zentrox {
namespace {

using SearchSettingTest = GameTest;

// The steps add up on one setting, with Any, Solo and Tag as 0, 1 and 2. From Any, -1 wraps to Tag
// and -1 more gives Solo; then 1 + 2 = 3 wraps to Any, and 4 goes once round to Solo.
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
    // Keys 0 to 3 are the rule, the local player, the hyper mode and the creature.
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
    EXPECT_EQ(setting.RuleString(), "Rule: Duel");
    EXPECT_EQ(setting.HyperModeString(), "Hyper mode: Off");
    // A rule that the search does not offer reads as the wildcard.
    EXPECT_EQ(SearchSetting::RuleToString(eMatchRule::Coop), "Any");
}

TEST_F(SearchSettingTest, TheTextFormReadsBackAllButTheLocalPlayers) {
    SearchSetting setting;
    setting.SetVersusRule(eMatchRule::Vs_Tag);
    setting.SetVersusHyper(eVersusHyper::On);
    setting.SetCreature(7);
    // One digit each for the rule, the local player and the hyper mode, then two for the creature:
    // 2, 1, 1, 07.
    EXPECT_EQ(setting.FilterString(), "21107");
    EXPECT_EQ(setting.FilterString().size(), SearchSetting::filterLength);

    SearchSetting read;
    read.localPlayer = 2;
    read.CalcFromFilter("21107");
    // The local player stays 2 although the text has a 1 in its place.
    EXPECT_EQ(read.CreateFilter(), (RoomFilter{{0, 2}, {1, 2}, {2, 1}, {3, 7}}));

    // Too short, not digits, or digits that name no rule or hyper mode: nothing, or only what fits, is taken.
    for (const std::string_view text : {"2110", "2x107", "-1107"}) {
        SearchSetting untouched;
        untouched.CalcFromFilter(text);
        EXPECT_EQ(untouched.CreateFilter(), SearchSetting().CreateFilter()) << text;
    }
    SearchSetting partly;
    partly.CalcFromFilter("91812");
    // Each digit is judged by itself: 9 and 8 are out of range and leave Any, while creature 12 is
    // taken.
    EXPECT_EQ(partly.CreateFilter(), (RoomFilter{{0, 0}, {1, 1}, {2, 0}, {3, 12}}));
}

TEST_F(SearchSettingTest, SearchAndFilterTextsLeaveAnyOut) {
    SearchSetting setting;
    EXPECT_EQ(setting.SearchString(), "");
    EXPECT_EQ(SearchSetting::RuleToFilter(eMatchRule::Any), "");
    EXPECT_EQ(SearchSetting::HyperToFilter(eVersusHyper::Any), "");
    EXPECT_EQ(SearchSetting::RuleToFilter(eMatchRule::Vs_Tag), "2");
    EXPECT_EQ(SearchSetting::HyperToFilter(eVersusHyper::Off), "2");

    setting.SetVersusRule(eMatchRule::Vs_Solo);
    // The rule, then the local player, which is 1 by default and drops out at 0.
    EXPECT_EQ(setting.SearchString(), "11");
    setting.localPlayer = 0;
    EXPECT_EQ(setting.SearchString(), "1");

    using enum SearchSetting::Filters;
    // A range of 3 allows 0 to 2. The 0 for the creature does not mean that nothing fits, since 7
    // and 12 are taken above.
    for (const auto& [key, range] : {std::pair{VersusRule, 3}, {LocalPlayer, 3}, {VersusHyper, 3}, {UseCreature, 0}}) {
        EXPECT_EQ(SearchSetting::GetFilterRange(key), range) << ToInt(key);
    }
}

// An empty list still has one page, and a begun page counts in full: 23 rooms are 10 + 10 + 3.
TEST(RoomListPages, TenRoomsToAPage) {
    EXPECT_EQ(UINetworkUsers::PageCount(0), 1);
    EXPECT_EQ(UINetworkUsers::PageCount(10), 1);
    EXPECT_EQ(UINetworkUsers::PageCount(11), 2);
    EXPECT_EQ(UINetworkUsers::PageCount(23), 3);
}

}  // namespace
}  // namespace zentrox
