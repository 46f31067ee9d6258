/*
 * Drives the online lobby's search page and its list of found rooms, then checks the search
 * settings and the text on screen. The tests share one path: OpenSearch loads the scene, sets the
 * network mode and the number of local players and goes to the search page, and OpenRoomList goes
 * on from there to the list. Rooms come from no server; a test calls Search for the mode and then
 * hands a list to Reflesh. Time or frames must run after such a change before the screen is read.
 */
#include "engine/core/format.h"
#include "engine/platform/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_inspection.h"
#include "framework/localization/language.h"
#include "framework/localization/localization_data.h"
#include "net/network_manager.h"
#include "screens/lobby/ui_network.h"
#include "screens/lobby/ui_search_settings.h"
#include "tests/menus/versus_fixture.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {
namespace {

using enum PadElement;

/// The online lobby's search page, reached as a player of the internet lobby would.
class SearchSettingsTest : public VersusTest {
protected:
    // Mode, network type and player count are set between loading the scene and ToSearch, so that
    // the page opens with them in place. With localPlayers at 2 it opens on Vs_Tag, with 1 on Any.
    UISearchSettings& OpenSearch(int localPlayers) {
        OpenScene("selector_vs");
        UIVersusSettings::Mode = UIVersusSettings::eMode::Network;
        NetworkManager::Instance()->SetNetworkType(eNetworkType::Inet);
        setUp().SetLocalUserSilent(localPlayers);
        setUp().SetScreenOnline();
        Find<UINetwork>()->ToSearch();
        RunSeconds(kTransitionSeconds);
        return *Find<UISearchSettings>();
    }
    /// The list of rooms that a search of one player fills, shown.
    UINetworkUsers& OpenRoomList() {
        OpenSearch(1);
        UINetwork& lobby = *Find<UINetwork>();
        // The screen is switched directly, not by confirming the search page, so a test decides
        // for itself what the list receives.
        lobby.SetScreen(UINetwork::eScreen::SearchResult);
        RunSeconds(kTransitionSeconds);
        return *lobby.transform().Find("SearchResult")->object().GetComponent<UINetworkUsers>();
    }
};

TEST_F(SearchSettingsTest, ThePadStepsTheRuleAndTheHyperModeBothWays) {
    const UISearchSettings& page = OpenSearch(1);
    EXPECT_TRUE(IsTextVisible("Searching every platform"));
    // The expected filter comes from a default SearchSetting, so this holds the page's starting
    // values to that type's defaults without listing them here.
    EXPECT_EQ(page.searchSettings().CreateFilter(), SearchSetting().CreateFilter()) << "any, one player";
    uGuiPadSelection& cursor = *page.GetComponent<uGuiPadSelection>();
    EXPECT_EQ(cursor.currentIndex(), ToInt(UISearchSettings::eMenu::Enter)) << "a player who takes any room confirms";

    // The cursor still rests on Enter here, so the press must leave the rule at Any.
    Press(DPadLeft);
    EXPECT_EQ(page.searchSettings().versusRule(), eMatchRule::Any) << "the search has no value to step";
    // The cursor is put on the rule's line by hand, so that the presses below act on the rule and
    // do not depend on how many lines lie between it and Enter.
    cursor.SetCurrentIndex(ToInt(UISearchSettings::eMenu::Rule));
    cursor.Select();
    // The rule steps round in a ring: Left from Any gives Vs_Tag, then the two presses of Right
    // pass Any again and end on Vs_Solo.
    Press(DPadLeft);
    EXPECT_EQ(page.searchSettings().versusRule(), eMatchRule::Vs_Tag);
    EXPECT_TRUE(IsTextVisible("Tag team"));
    Press(DPadRight);
    Press(DPadRight);
    EXPECT_EQ(page.searchSettings().versusRule(), eMatchRule::Vs_Solo);

    // Down leaves the rule's line for the hyper mode's, so the next Left must change versusHyper
    // alone.
    Press(DPadDown);
    Press(DPadLeft);
    EXPECT_EQ(page.searchSettings().versusHyper(), eVersusHyper::Off);
    EXPECT_TRUE(IsTextVisible("Off"));
    EXPECT_EQ(page.searchSettings().versusRule(), eMatchRule::Vs_Solo) << "the rule's line is left alone";
}

TEST_F(SearchSettingsTest, TwoAtOneDeviceAlwaysLookForATagMatchAndOneAloneGoesBackToAny) {
    UISearchSettings& page = OpenSearch(2);
    EXPECT_EQ(page.searchSettings().versusRule(), eMatchRule::Vs_Tag);
    for (const PadElement step : {DPadLeft, DPadRight, DPadRight}) {
        Press(step);
        EXPECT_EQ(page.searchSettings().versusRule(), eMatchRule::Vs_Tag);
        EXPECT_EQ(page.searchSettings().localPlayer, 2);
        EXPECT_TRUE(IsTextVisible("Tag team"));
    }

    // Going from two players to one has to reach both the NetworkManager and the page's own
    // settings, and it also drops the tag rule that two players are held to.
    page.SwitchLocalPlayerCount();
    EXPECT_EQ(NetworkManager::Instance()->LocalPlayerCount(), 1);
    EXPECT_EQ(page.searchSettings().versusRule(), eMatchRule::Any);
    EXPECT_EQ(page.searchSettings().localPlayer, 1);
    EXPECT_TRUE(IsTextVisible("Any"));
}

TEST_F(SearchSettingsTest, BesideEveryPageButTheRoomsFoundStandsHowThisSidePlaysOrThatItWatches) {
    OpenSearch(1);
    UINetwork& lobby = *Find<UINetwork>();
    // Gives the id of the sprite really on show. An inactive parent, a disabled image or a missing
    // sprite all count as "none", so it does not matter by which of these the lobby hides the
    // picture. It looks the image up afresh at each call.
    const auto picture = [&] {
        const Ref<Image> image = lobby.transform().Find("Card/Frame/Art/Picture")->object().GetComponent<Image>();
        return image->object().activeInHierarchy() && image->enabled() && image->sprite() ? image->sprite()->id()
                                                                                          : std::string("none");
    };
    // The order matters: the result page stands between two pages with a picture, so the picture
    // has to go and come back, and Root follows the watching page, so the city has to replace the
    // market.
    const std::vector<std::pair<UINetwork::eScreen, std::string>> pages{
        {UINetwork::eScreen::SearchSettings, "stages/pictures/city"},
        {UINetwork::eScreen::SearchResult, "none"},
        {UINetwork::eScreen::WatchingSettings, "stages/pictures/market"},
        {UINetwork::eScreen::Root, "stages/pictures/city"},
    };
    for (const auto& [page, shown] : pages) {
        SCOPED_TRACE(testing::Message() << ToInt(page));
        lobby.SetScreen(page);
        // The picture is read only after the transition has had its time, since both pages may be
        // partly on show until then.
        RunSeconds(kTransitionSeconds);
        EXPECT_EQ(picture(), shown);
    }
}

// Both modes run on the same lobby and the same list, so the second round also shows that the
// heading left by the first is replaced.
TEST_F(SearchSettingsTest, AnEmptyListSaysSoUnderAHeadingForThoseWhoPlayOrForThoseWhoWatch) {
    OpenSearch(1);
    UINetwork& lobby = *Find<UINetwork>();
    UINetworkUsers& rooms = *lobby.transform().Find("SearchResult")->object().GetComponent<UINetworkUsers>();
    const Ref<Transform> title = lobby.transform().Find("SearchResult/Header/Title");
    // Only the first entry spells out std::pair; the element type is deduced from it and the
    // second entry's braces are converted to that type.
    for (const auto& [mode, heading] : {std::pair{eGameMode::Versus, "Find a room"}, {eGameMode::Watching, "Watch"}}) {
        SCOPED_TRACE(heading);
        lobby.SetScreen(UINetwork::eScreen::SearchResult);
        RunSeconds(kTransitionSeconds);
        // Offline the search cannot start, so the list is handed over as the room service would hand it.
        rooms.Search(mode);
        rooms.Reflesh(std::vector<MatchInfo>{});
        RunFrames(2);
        EXPECT_TRUE(IsTextVisible("No room was found."));
        EXPECT_TRUE(IsTextVisible("Search again"));
        EXPECT_EQ(title->object().GetComponent<Text>()->text(), heading);
        EXPECT_THAT(FindTextFaults(), testing::IsEmpty());
    }
}

TEST_F(SearchSettingsTest, ASearchThatGetsNoListSaysItCouldNotConnectAndWhatToTryRatherThanThatNoRoomWasFound) {
    UINetworkUsers& rooms = OpenRoomList();
    // The room service that cannot be reached hands back no list; one that can, an empty one.
    for (const auto& [list, said, unsaid] :
         {std::tuple{MatchList{}, "Could not connect. Check your connection and try again.", "No room was found."},
          {MatchList{std::vector<MatchInfo>{}}, "No room was found.", "Could not connect."}}) {
        SCOPED_TRACE(said);
        rooms.Search(eGameMode::Versus);
        rooms.Reflesh(list);
        RunFrames(2);
        EXPECT_TRUE(IsTextVisible(said));
        EXPECT_FALSE(IsTextVisible(unsaid));
        EXPECT_TRUE(IsTextVisible("Search again"));
    }
    // The longer text of a failed search fits its line in every language.
    for (int language = 1; language <= ToInt(eLanguage::Num); ++language) {
        SCOPED_TRACE(language);
        LocalizationData::Entity()->ChangeLanguage(static_cast<AvailableLanguage>(language));
        // The search and its failure are repeated after each change of language, so that the
        // message is set anew in that language.
        rooms.Search(eGameMode::Versus);
        rooms.Reflesh(MatchList{});
        RunFrames(2);
        EXPECT_THAT(FindTextFaults(), testing::IsEmpty());
    }
}

// Ten rooms fill a page, so 23 make pages of 10, 10 and 3.
TEST_F(SearchSettingsTest, TwentyThreeRoomsTakeThreePagesThatThePadsArrowsAndTheTappedArrowsTurnRound) {
    UINetworkUsers& rooms = OpenRoomList();
    rooms.Search(eGameMode::Versus);
    std::vector<MatchInfo> list(23);
    for (int index = 0; index < std::ssize(list); ++index) {
        // The closing dash keeps any name from being part of another: "Reef-1" would also be found
        // in "Reef-11", while "Reef-1-" is not.
        list[index].displayName = Format("Reef-{0}-", index + 1);
        list[index].lobbyId = list[index].displayName;
        list[index].memberCount = 1;
        list[index].maxCount = 2;
        // Both filters alternate between 1 and 2, so neighbouring lines show different rules and
        // modes.
        list[index].m_Filters = {{ToInt(SearchSetting::Filters::VersusRule), 1 + index % 2},
                                 {ToInt(SearchSetting::Filters::VersusHyper), 1 + index % 2}};
        // Every third room has a password, beginning with index 2, which is Reef-3-.
        list[index].hasPassword = index % 3 == 2;
    }
    rooms.Reflesh(list);
    RunFrames(2);
    // Collects the names in view by trying all 23 in rising order. The result is therefore sorted
    // by number, whatever the order on screen, and front() is the lowest number shown.
    const auto shown = [] {
        std::vector<std::string> names;
        for (int index = 1; index <= 23; ++index) {
            if (IsTextVisible(Format("Reef-{0}-", index))) {
                names.push_back(Format("Reef-{0}-", index));
            }
        }
        return names;
    };
    EXPECT_TRUE(IsTextVisible("1/3"));
    EXPECT_EQ(shown().size(), 10u);
    EXPECT_EQ(shown().front(), "Reef-1-");

    // Left on the first page wraps to the last, which holds only the three left over; Right wraps
    // back to the first.
    Press(DPadLeft);
    EXPECT_TRUE(IsTextVisible("3/3"));
    EXPECT_THAT(shown(), testing::ElementsAre("Reef-21-", "Reef-22-", "Reef-23-"));
    Press(DPadRight);
    EXPECT_TRUE(IsTextVisible("1/3"));

    // A finger has no arrows of its own: the page's own turn it.
    const Ref<Transform> pages = Find<UINetwork>()->transform().Find("SearchResult/Sheet/Pages");
    // Previous goes from page 1 to 3, then Next twice goes through 1 to 2, whose first room is
    // number 11.
    Tap(*pages->Find("Previous"));
    EXPECT_TRUE(IsTextVisible("3/3"));
    Tap(*pages->Find("Next"));
    Tap(*pages->Find("Next"));
    EXPECT_TRUE(IsTextVisible("2/3"));
    EXPECT_EQ(shown().front(), "Reef-11-");
    EXPECT_THAT(FindTextFaults(), testing::IsEmpty());

    // The shorter list arrives while page 2 is open. The four rooms can be in view only if the
    // list also goes back to its first page.
    rooms.Reflesh(std::vector<MatchInfo>(list.begin(), list.begin() + 4));
    RunFrames(2);
    EXPECT_FALSE(pages->object().activeInHierarchy()) << "one page has nothing to turn";
    EXPECT_EQ(shown().size(), 4u);
}

TEST_F(SearchSettingsTest, ThePageIsReadableInEveryLanguageAtEveryShape) {
    // At a height of 1080 these widths give the shapes 4:3, 16:9 and 21:9.
    for (const int width : {1440, 1920, 2520}) {
        Screen::SetResolution(width, 1080);
        for (int language = 1; language <= ToInt(eLanguage::Num); ++language) {
            SCOPED_TRACE(testing::Message() << width << " " << language);
            LocalizationData::Entity()->ChangeLanguage(static_cast<AvailableLanguage>(language));
            // The page is opened anew in each round, after the resolution and the language are
            // set, so its layout and texts are made under both.
            OpenSearch(1);
            Press(DPadRight);
            Press(DPadDown);
            Press(DPadLeft);
            EXPECT_THAT(FindTextFaults(), testing::IsEmpty());
        }
    }
}

}  // namespace
}  // namespace zentrox
