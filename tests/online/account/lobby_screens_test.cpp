/*
 * Puts the lobby's screens, and the campaign level selection, in front of an account server that
 * answers, refuses, stops or comes back, and checks what they show and store. A typical test makes
 * a server, starts the game against its url, logs in, spawns a screen from its template, acts
 * through the screen's methods or queued input, and waits before it reads texts and active states.
 * Where the server is stopped decides what fails: before Start it is the login, after LogIn it is
 * a single later request. The match logs, the preferences, the network type and the flags for
 * typing and network waiting are reached through statics or singletons, so tests set them up
 * before they act. The profanity filter is tested without a game or a server.
 */
#include "battle/battle_manager.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/log/battle_log_manager.h"
#include "engine/input/input_queue.h"
#include "engine/scene/object_builder.h"
#include "engine/scene/scenes.h"
#include "engine/ui/controls/text_field.h"
#include "engine/ui/controls/toggle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_inspection.h"
#include "framework/localization/language.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_data.h"
#include "framework/prefs/player_prefs.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "net/network_manager.h"
#include "online/account/accounts.h"
#include "online/account/leaderboard_log.h"
#include "online/account/playfab_account.h"
#include "screens/campaign/ui_level_sel.h"
#include "screens/lobby/profanity_filter.h"
#include "screens/lobby/ui_battle_log.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/lobby/ui_follow_list.h"
#include "screens/lobby/ui_friend_add.h"
#include "screens/lobby/ui_home_ranking.h"
#include "screens/lobby/ui_leader_board.h"
#include "screens/lobby/ui_login_state.h"
#include "screens/lobby/ui_name_input.h"
#include "screens/lobby/ui_network.h"
#include "screens/lobby/ui_network_waiting.h"
#include "tests/online/account/account_fixture.h"

namespace zentrox {
namespace {

/// The lobby's screens over an account server of the test's own.
class LobbyScreensTest : public AccountServerTest {
protected:
    /// A part of the lobby on a canvas of its own.
    Ref<SceneObject> SpawnPart(const std::string& part) {
        // Each call makes a new canvas, so two parts spawned in one test do not share a parent.
        const Ref<SceneObject> canvas = Spawn(R"({"components": {"Canvas": {}}})");
        return Instantiate(LoadTemplate("testing/lobby_" + part), canvas->transform());
    }

    // Returns whether the name was accepted and the text that came with the answer; the callback's
    // last flag is dropped. Without an answer the expectation fails and the result is {false, ""}.
    std::pair<bool, std::string> SetName(const std::string& name) {
        std::optional<std::pair<bool, std::string>> answer;
        Accounts::TrySetUserName(name,
                                 [&answer](bool accepted, std::string text, bool) { answer.emplace(accepted, text); });
        EXPECT_TRUE(Await([&] { return answer.has_value(); }));
        return answer.value_or(std::pair{false, ""});
    }

    // Waits for the answer but ignores what it says, so a refused upload shows later, as a row
    // that is absent from the board.
    void Upload(const std::string& statistic, int value) {
        bool done = false;
        Accounts::SetStatistics(statistic, value, [&done](bool, bool) { done = true; });
        EXPECT_TRUE(Await([&] { return done; }));
    }

    /// Where a control is on the screen, in pixels.
    static Vector2 At(const Component& target) {
        return {target.transform().position().x, target.transform().position().y};
    }

    /// A finger that goes down at one point and up at the other, in a few steps.
    void Swipe(Vector2 from, Vector2 to) {
        using input_events::FingerChanged;
        // Frames run after each queued phase, so the screens handle it before the next one
        // arrives. A swipe from y 100 to y 300 moves to 200, then to 300, and lifts at 300.
        QueueInput(FingerChanged{0, TouchPhase::Began, from});
        RunFrames(2);
        for (const float share : {0.5f, 1.0f}) {
            QueueInput(FingerChanged{0, TouchPhase::Moved, from + (to - from) * share});
            RunFrames(2);
        }
        QueueInput(FingerChanged{0, TouchPhase::Ended, to});
        RunFrames(3);
    }

    // Goes through the same phases as a drag, but both moves have no distance, so a control can
    // take it as a press.
    void Tap(Vector2 point) { Swipe(point, point); }

    void Wheel(Vector2 point, float notches) {
        // The wheel event carries no position, so the mouse has to be moved over the target first.
        QueueInput(input_events::MouseMoved{point, {}});
        QueueInput(input_events::WheelTurned{notches});
        RunFrames(3);
    }

    /// The rows shown, as "position name score", top down.
    static std::vector<std::string> Rows(const UILeaderBoard& board) {
        std::vector<std::string> rows;
        for (const Ref<UILeaderBoardElement>& row : board.GetComponentsInChildren<UILeaderBoardElement>()) {
            const std::vector<Ref<Text>> texts = row->GetComponentsInChildren<Text>();
            // A row counts as the player's own when its three texts share one colour other than
            // white. The mark is thus read from what is drawn, not from the data behind it. A row
            // with fewer than three texts makes at() throw.
            rows.push_back(texts.at(0)->text() + " " + texts.at(1)->text() + " " + texts.at(2)->text() +
                           (texts.at(0)->color() == texts.at(1)->color() &&
                                    texts.at(1)->color() == texts.at(2)->color() && texts.at(0)->color() != Color::white
                                ? " mine"
                                : ""));
        }
        return rows;
    }
};

// Follows one lamp through the login states: untried, failed, logged in, hidden by a battle and
// shown again.
TEST_F(LobbyScreensTest, TheLampIsHiddenUntilALoginAndInBattlesRedAfterAFailureAndItsOwnColourOnceLoggedIn) {
    TestAccountServer& server = MakeServer();
    // Making the server first gives the game a url; stopping it before Start leaves nothing there
    // to answer the login.
    server.Stop();
    Start(server.url());
    const Ref<SceneObject> lamp = SpawnPart("login_lamp");
    const Ref<Graphic> image = lamp->GetComponent<Graphic>();
    // Read before any login is tried, so it is the template's colour and not the red of a failure.
    const Color own = image->color();
    RunFrames(3);
    EXPECT_FALSE(image->enabled()) << "no login has been tried";

    Accounts::StartLogin();
    ASSERT_TRUE(Await([] { return Accounts::loginState() == LoginState::HasError; }));
    RunFrames(2);
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->color(), Color::red);

    // StartLogin is not called a second time, so this wait can end well only through the game's
    // own retry.
    server.Start();
    ASSERT_TRUE(Await([] { return Accounts::loginState() == LoginState::IsLogined; }, 40))
        << "the game logs in again by itself";
    RunFrames(2);
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->color(), own);

    // No battle is played: that a BattleManager exists is enough to hide the lamp, and destroying
    // it brings the lamp back in its own colour.
    const Ref<BattleManager> battle = Make<BattleManager>();
    RunFrames(2);
    EXPECT_FALSE(image->enabled()) << "a battle hides it";
    DestroyNow(battle->object());
    RunFrames(2);
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->color(), own);
}

TEST_F(LobbyScreensTest, TheNameEntryNeedsThreeLettersMasksProfanityAndTakesOnlyANameNoOneElseHas) {
    const std::string url = MakeServer().url();
    // A second player, with a folder of its own on the same server, takes "Claws" before this
    // test's game starts. The name therefore has an owner when it is tried below.
    RunGame(serverFolder.path() / "other", url, [](AccountTest& game) {
        ASSERT_TRUE(game.LogIn());
        bool done = false;
        Accounts::TrySetUserName("Claws", [&done](bool accepted, std::string, bool) { done = accepted; });
        ASSERT_TRUE(game.Await([&] { return done; }));
    });
    Start(url);
    ASSERT_TRUE(LogIn());

    const Ref<UIUserNameInput> entry = SpawnPart("name_input")->GetComponent<UIUserNameInput>();
    const Ref<TextField> field = entry->GetComponentInChildren<TextField>(true);
    int finished = 0;
    // The callback counts instead of setting a flag, so a second call for one entry would show as
    // 2.
    entry->NameInputStart([&finished] { ++finished; });
    RunFrames(3);
    EXPECT_TRUE(UINameInput::isNameInputing());

    field->SetText("ab");
    entry->NameInputFinish();
    // Settling gives a request sent by mistake the time to be answered; without it the check for 0
    // could pass too early.
    Settle();
    EXPECT_EQ(finished, 0) << "two letters are ignored";
    EXPECT_TRUE(UINameInput::isNameInputing());

    field->SetText("Claws");
    entry->NameInputFinish();
    // A refusal leaves the entry open, so the next name is typed into the same field without
    // another NameInputStart.
    ASSERT_TRUE(Await([] { return IsTextVisible("This name cannot be used."); }));
    EXPECT_EQ(finished, 0) << "another player has the name";
    EXPECT_TRUE(UINameInput::isNameInputing());

    field->SetText("Shitclaw");
    entry->NameInputFinish();
    ASSERT_TRUE(Await([&] { return finished == 1; }));
    // The first four letters of "Shitclaw" become stars and "claw" stays. The masked text has to
    // be in the field and in the account alike, or the player would see a name other than the
    // stored one.
    EXPECT_EQ(field->text(), "****claw");
    EXPECT_EQ(Accounts::UserName(), "****claw");
    EXPECT_FALSE(UINameInput::isNameInputing());
    EXPECT_EQ(SetName("****claw"), (std::pair<bool, std::string>{true, "****claw"}))
        << "the service keeps the name for its owner";
}

TEST_F(LobbyScreensTest, TheNameEntrySaysThatTheServiceCannotBeReachedRatherThanThatTheNameIsTaken) {
    TestAccountServer& server = MakeServer();
    Start(server.url());
    ASSERT_TRUE(LogIn());
    // The login has already succeeded, so it is the request for the name that fails here, not the
    // login.
    server.Stop();

    const Ref<UIUserNameInput> entry = SpawnPart("name_input")->GetComponent<UIUserNameInput>();
    int finished = 0;
    entry->NameInputStart([&finished] { ++finished; });
    RunFrames(3);
    entry->GetComponentInChildren<TextField>(true)->SetText("Pincer");
    entry->NameInputFinish();
    // Both kinds of failure keep the entry open, so the message is what tells the player whether
    // to pick another name or to wait.
    ASSERT_TRUE(Await([] { return IsTextVisible("Could not reach the account service. Try again later."); }, 40));
    EXPECT_FALSE(IsTextVisible("This name cannot be used."));
    EXPECT_FALSE(UINetworkWaiting::isActive());
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(UINameInput::isNameInputing()) << "the entry stays, to try the name again";
}

// The typing state is asked of the class, not of one entry. With two entries open, closing one
// must not end it, while the last to go must, even when it is destroyed without being closed.
TEST_F(LobbyScreensTest, AnOpenEntryThatIsDestroyedOrClosedNoLongerCountsAsTyping) {
    Start();
    const Ref<UINameInput> first = SpawnPart("name_input")->GetComponent<UINameInput>();
    const Ref<UINameInput> second = SpawnPart("name_input")->GetComponent<UINameInput>();
    // Neither entry is finished with a name in this test, so no callback is given.
    first->NameInputStart(nullptr);
    second->NameInputStart(nullptr);
    RunFrames(2);
    first->Fadeout();
    // The fade takes some frames; the state is read after it, when the first entry has given up
    // its share.
    RunFrames(30);
    EXPECT_TRUE(UINameInput::isNameInputing()) << "the second is still open";
    // Destroyed without Fadeout, so the entry's end alone has to clear the typing state.
    Destroy(second->object());
    RunFrames(2);
    EXPECT_FALSE(UINameInput::isNameInputing());
}

TEST(ProfanityFilterTest, TheThoroughPassFindsSpacedWordsAndTheSimpleOneWordsInAnyCase) {
    using enum ProfanityFilter::Mode;
    // The letters are starred one by one and the dots between them stay, so the masked text keeps
    // its length.
    EXPECT_EQ(ProfanityFilter::Mask("S.h.i.t happens", Thorough), "*.*.*.* happens");
    EXPECT_EQ(ProfanityFilter::Mask("S.h.i.t happens", Simple), "S.h.i.t happens");
    // Case is ignored and the word may sit inside another: "Big" stays and the five letters after
    // it become five stars.
    EXPECT_EQ(ProfanityFilter::Mask("BigIDIOT", Simple), "Big*****");
    EXPECT_EQ(ProfanityFilter::Mask("Crab Vosk", Thorough), "Crab Vosk");
}

// Three rivals with 10, 20 and 30 waves surround a player with 25, which makes the player second.
// The test then goes from the rows around the player to the top, tries to page past the end, and
// goes back.
TEST_F(LobbyScreensTest, ABoardShowsTheTopAndThePlayersNeighboursWithItsOwnRowMarkedAndKeepsItsPageAtTheEnd) {
    const std::string url = MakeServer().url();
    for (int other = 0; other < 3; ++other) {
        RunGame(serverFolder.path() / Format("other{0}", other), url, [other](AccountTest& game) {
            ASSERT_TRUE(game.LogIn());
            bool done = false;
            Accounts::TrySetUserName(Format("Rival{0}", other), [&done](bool, std::string, bool) { done = true; });
            ASSERT_TRUE(game.Await([&] { return done; }));
            // The flag is still true from the name, so without this reset the next wait would end
            // before the upload is answered.
            done = false;
            Accounts::SetStatistics("2_X", 10 + other * 10, [&done](bool, bool) { done = true; });
            ASSERT_TRUE(game.Await([&] { return done; }));
        });
    }
    Start(url);
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(SetName("Pincer").first);
    // 25 lies between Rival2 with 30 and Rival1 with 20, so the expected position differs from the
    // one an upload order would give.
    Upload("2_X", 25);

    const Ref<UILeaderBoard> board = SpawnPart("leader_board")->GetComponent<UILeaderBoard>();
    board->GetAround("2_X", nullptr, Accounts::INVALID_SEASON);
    ASSERT_TRUE(Await([&] { return !board->isWaiting(); }));
    RunFrames(2);
    const std::vector<std::string> around = Rows(*board);
    // Contains is enough here: how many neighbours are shown is left open, while the top page
    // below is compared row by row.
    EXPECT_THAT(around, testing::Contains("2 Pincer Wave 25 mine")) << "the rows around the player include it";

    // Toggles between the two modes, and each change fetches again. Wait for isWaiting to clear
    // before reading rows, or they may still be those of the other mode.
    board->TopOrAround();
    ASSERT_TRUE(Await([&] { return !board->isWaiting(); }));
    RunFrames(2);
    EXPECT_EQ(board->positionMode(), UILeaderBoard::PositionMode::Top);
    EXPECT_THAT(Rows(*board), testing::ElementsAre("1 Rival2 Wave 30", "2 Pincer Wave 25 mine", "3 Rival1 Wave 20",
                                                   "4 Rival0 Wave 10"));
    EXPECT_FALSE(board->transform().Find("Pages/Down")->object().activeSelf())
        << "a page short of its rows is the board's last, with nothing further down";

    // Calls the method directly, although the button for it is hidden, so the check covers
    // DownScroll itself and not just the button.
    board->DownScroll();
    ASSERT_TRUE(Await([&] { return !board->isWaiting(); }));
    RunFrames(2);
    EXPECT_EQ(Rows(*board).front(), "1 Rival2 Wave 30") << "paging past the end keeps the page";
    EXPECT_TRUE(board->object().activeSelf());

    board->TopOrAround();
    ASSERT_TRUE(Await([&] { return !board->isWaiting(); }));
    EXPECT_EQ(board->positionMode(), UILeaderBoard::PositionMode::Around);
}

TEST_F(LobbyScreensTest, ABoardThatCannotBeFetchedClosesAndSaysSo) {
    TestAccountServer& server = MakeServer();
    Start(server.url());
    ASSERT_TRUE(LogIn());
    const Ref<UILeaderBoard> board = SpawnPart("leader_board")->GetComponent<UILeaderBoard>();
    // This first fetch succeeds, so the board is open when the server stops and its closing can be
    // observed.
    board->GetAround("2_X", nullptr, Accounts::INVALID_SEASON);
    ASSERT_TRUE(Await([&] { return !board->isWaiting(); }));
    RunFrames(2);
    ASSERT_TRUE(board->object().activeSelf());

    server.Stop();
    // Switching the mode needs a new fetch, which now has no server to answer it.
    board->TopOrAround();
    ASSERT_TRUE(Await([] { return IsTextVisible("Could not reach the account service."); }, 40));
    EXPECT_FALSE(board->object().activeSelf());
    // The board's own waiting state and the shared network one both have to end on failure; one
    // left set would keep a test that waits for it, or a player, waiting.
    EXPECT_FALSE(board->isWaiting());
    EXPECT_FALSE(UINetworkWaiting::isActive());
}

// Reads the boards that come with the game instead of the server's: no login is made, and the rows
// are handed to the screen directly.
TEST_F(LobbyScreensTest, TheShippedBoardsPageWithinThemselvesAndTheirRowsShowTheCreaturesTheyFoughtWith) {
    Start(MakeServer().url());
    const Ref<UILeaderBoard> board = SpawnPart("leader_board")->GetComponent<UILeaderBoard>();
    // The load runs as a routine on the board, so the board is made active first.
    board->object().SetActive(true);
    int loaded = 0;
    board->StartRoutine(PlayfabAccount::LoadLeaderboardDic([&loaded] { ++loaded; }));
    ASSERT_TRUE(Await([&] { return loaded == 1; }));
    board->StartRoutine(PlayfabAccount::LoadLeaderboardDic([&loaded] { ++loaded; }));
    // There is no wait before this check: the second routine has to call back within StartRoutine
    // itself.
    EXPECT_EQ(loaded, 2) << "once loaded, at once and without loading again";
    // Taken after the load has reported back, because the dictionary is what that load fills.
    const LeaderboardLogDictionary& boards = *LeaderboardLogDictionary::Instance();

    const auto positions = [](const std::optional<std::vector<LeaderBoardScore>>& page) {
        std::vector<int> shown;
        for (const LeaderBoardScore& row : page.value()) {
            shown.push_back(row.Position);
        }
        return shown;
    };
    using testing::ElementsAre;
    // The arguments are a start and a count. The board has eight rows, 0 to 7, so a start of 6
    // with 4 rows would run past the end; the start moves back to 8 - 4 = 4 and the page stays
    // full.
    EXPECT_THAT(positions(boards.GetLeaderBoardScores("1_X", 6, 4)), ElementsAre(4, 5, 6, 7)) << "ends with the last";
    // With 20 rows asked for, the start of 2 moves back as far as 0 and the eight existing rows
    // are returned.
    EXPECT_THAT(positions(boards.GetLeaderBoardScores("1_X", 2, 20)), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7));
    EXPECT_EQ(boards.GetLeaderBoardScoresAround("RANKMATCH", 3)->size(), 3u);
    // An unknown board gives nullopt, which a caller can tell from a page without rows.
    EXPECT_FALSE(boards.GetLeaderBoardScores("6_X", 0, 5)) << "no board of that name";
    EXPECT_FALSE(boards.GetLeaderBoardScoresAround("6_X", 5));

    board->Reflesh(boards.GetLeaderBoardScores("1_X", 0, 5), Accounts::INVALID_SEASON);
    RunFrames(2);
    // Positions count from 0 in the data and from 1 on the screen, so this row is the one at
    // position 1.
    EXPECT_THAT(Rows(*board), testing::Contains("2 Saltshell Wave 37"));
    std::vector<int> icons;
    for (const Ref<UILeaderBoardElement>& row : board->GetComponentsInChildren<UILeaderBoardElement>()) {
        // Counts the icons under each row, in the order of the five rows asked for above.
        icons.push_back(static_cast<int>(row->GetComponentsInChildren<UIPlayerIcon>().size()));
    }
    EXPECT_THAT(icons, ElementsAre(1, 2, 1, 1, 0)) << "a creature for each of the party, none for a row without one";
}

TEST_F(LobbyScreensTest, ARankResultShowsOnTheRankBoardInTenfoldPoints) {
    Start();
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(SetName("Pincer").first);
    // The score is kept in single points and shown times ten, so 52 becomes 520 on the board.
    Accounts::SetRankMatchScore(52);  // a first win
    // SetRankMatchScore is called without a callback, so the test settles here before the board is
    // opened and read.
    Settle(1);

    const Ref<SceneObject> log = SpawnPart("battle_log");
    // Opens the board while the history is still closed, the first of two cases; the second opens
    // it over the open history.
    log->GetComponent<UIRankMatchBoard>()->SwitchReaderBoard();
    const Ref<UILeaderBoard> board = log->GetComponentInChildren<UILeaderBoard>(true);
    ASSERT_TRUE(Await([&] { return board->isActiveAndEnabled() && !board->isWaiting(); }));
    RunFrames(2);
    EXPECT_THAT(Rows(*board), testing::ElementsAre("1 Pincer 520 mine"));

    // Opened from the history, it closes with the history, which takes its switch away.
    const Ref<UIBattleLog> history = log->GetComponent<UIBattleLog>();
    history->Switch();
    RunFrames(30);
    ASSERT_TRUE(history->isRootActive());
    // The board is closed and switched on again, so that this time it is opened while the history
    // is showing.
    board->Fadeout();
    log->GetComponent<UIRankMatchBoard>()->SwitchReaderBoard();
    ASSERT_TRUE(Await([&] { return board->isActiveAndEnabled() && !board->isWaiting(); }));
    // The history is closed, not the board: the board has to go along with it.
    history->Switch();
    RunFrames(30);
    EXPECT_FALSE(board->isActiveAndEnabled());
}

// Plays the level selection with a pad, because the board and the level cursor both want the same
// buttons. While the board is open it takes the paging and cancel presses, and the cursor stays
// where it is.
TEST_F(LobbyScreensTest, TheLevelSelectionSwitchesToTheEndlessLevelsBoardAndClosesItOnAnotherLevel) {
    Start();
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(SetName("Pincer").first);
    // This is the statistic behind the board of City's level 10, where its 17 waves are expected
    // below.
    Upload("1_X", 17);
    PlayerPrefs::SetInt("STAGE_RING", 3);
    PlayerPrefs::SetInt("STAGE_CITY", 10);
    // 1 << 10 is 1024, so this stores 1023, a mask with the ten lowest bits set.
    PlayerPrefs::SetInt("STAGE_CITY" + std::string("C"), (1 << 10) - 1);
    // A static value can outlast the test that set it, so it is reset before the scene opens.
    UILevelSel::prevStage = eStages::Invarid;
    CampaignManager::SetLevel(eStages::City, 10);  // the cursor opens on the endless level
    // The preferences and the chosen level are set before this call, so the selection finds them
    // when it opens.
    OpenScene("campaign_levels");
    // Presses and releases with frames after each, so a button is seen going down and up and is
    // not still held at the next press.
    const auto press = [this](PadElement button) {
        QueueInput(input_events::PadChanged{0, button, 1});
        RunFrames(3);
        QueueInput(input_events::PadChanged{0, button, 0});
        RunFrames(3);
    };
    QueueInput(input_events::PadPlugged{0, {.name = "Test Pad", .hardwareId = "test"}});
    press(PadElement::LeftShoulder);
    // Looked up after the scene has opened, and at(0) throws if the scene lacks one of them.
    UILevelSel& levels = *Scenes::FindAll<UILevelSel>(true).at(0);
    const Ref<UIHomeRanking> ranking = Scenes::FindAll<UIHomeRanking>(true).at(0);
    const Ref<UILeaderBoard> board = Scenes::FindAll<UILeaderBoard>(true).at(0);

    RunFrames(2);
    ASSERT_EQ(levels.hoveredLevel(), 10);
    ASSERT_TRUE(ranking->object().activeSelf()) << "in place of the enemies";
    // The small ranking shows by itself on the endless level, while the full board waits for a
    // press.
    EXPECT_FALSE(board->object().activeSelf());

    press(PadElement::FaceLeft);
    ASSERT_TRUE(Await([&] { return board->object().activeSelf() && !board->isWaiting(); }));
    RunFrames(2);
    EXPECT_THAT(Rows(*board), testing::ElementsAre("1 Pincer Wave 17 mine"));
    EXPECT_THAT(FindTextFaults(), testing::IsEmpty());
    press(PadElement::DPadDown);
    EXPECT_EQ(levels.hoveredLevel(), 10) << "the board pages, and keeps the cursor while it is open";
    // Lets a fetch started by the paging end before cancel is pressed.
    ASSERT_TRUE(Await([&] { return !board->isWaiting(); }));

    press(PadElement::FaceRight);
    RunFrames(2);
    EXPECT_FALSE(board->object().activeSelf()) << "cancel closes the board, and only the board";
    EXPECT_TRUE(levels.isActiveAndEnabled());

    // Opens the board again without the pad, so the next check is about the change of level and
    // not about a button.
    ranking->Switch();
    ASSERT_TRUE(Await([&] { return board->object().activeSelf() && !board->isWaiting(); }));
    levels.OnHover(eStages::Ring, 1);
    RunFrames(2);
    EXPECT_FALSE(board->object().activeSelf()) << "another level closes it";
}

// Builds a match of one ally against one enemy, with one winner for each round. Ratings are single
// points: 150 before and 152 after show as 1500 and 1520. An empty list of rounds is a match
// without a result, which the history shows as 0-0 and DISCONNECTED.
BattleLog Match(int score, int after, std::vector<eTEAM_ID> rounds, Date date = {}) {
    BattleLog log;
    log._allies.push_back({._name = "Pincer", .score = score});
    log._ememies.push_back({._name = "Rival", .score = 150});
    for (const eTEAM_ID winner : rounds) {
        log._rounds.push_back({._winner = winner});
    }
    log.rankScoreAfter = after;
    log._date = date;
    return log;
}

// Checks the order and wording of the rows first, then scrolling by wheel and finger, and last
// that panels lying over the rows keep such input from them.
TEST_F(LobbyScreensTest, TheHistoryListsTheLastMatchesNewestFirstWithResultsAndRankChanges) {
    Start();
    ASSERT_TRUE(LogIn());
    using enum eTEAM_ID;
    // A reference to the stored logs, so the assignment below replaces the history that the screen
    // reads.
    std::vector<BattleLog>& logs = BattleLogManager::GetLogs();
    // The newest last; a page shows four.
    logs = {Match(152, -1, {P0, P1}), Match(152, -1, {}), Match(152, -1, {P1}), Match(152, -1, {P0, P0}),
            Match(150, 152, {P0, P1, P0}, {.year = 2026, .month = 3, .day = 4, .hour = 5, .min = 6})};
    NetworkManager::Instance()->SetNetworkType(eNetworkType::Inet);
    const Ref<SceneObject> screen = SpawnPart("battle_log");
    const Ref<UIBattleLog> list = screen->GetComponent<UIBattleLog>();
    RunFrames(3);
    list->Switch();
    RunFrames(30);

    // The row objects are fetched once and reused after scrolling: the rows stay and their
    // contents change.
    const std::vector<Ref<UIBattleLogElement>> rows = list->GetComponentsInChildren<UIBattleLogElement>();
    const auto shown = [&rows] {
        std::vector<std::string> lines;
        for (const Ref<UIBattleLogElement>& row : rows) {
            const auto text = [&row](const char* name) {
                return row->transform().Find(name)->GetComponent<Text>()->text();
            };
            lines.push_back(text("Body/No") + " " + text("Body/Middle/Rounds") + " " + text("Body/Middle/Result"));
        }
        return lines;
    };
    EXPECT_THAT(shown(), testing::ElementsAre("1. 2-1 WIN", "2. 2-0 WIN", "3. 0-1 LOSE", "4. 0-0 DISCONNECTED"));
    // Month, day, hour and minute are shown without leading zeros.
    EXPECT_TRUE(IsTextVisible("2026/3/4 5:6"));

    // The wheel turned towards the player and a finger's drag up each show the older matches, as the pad does.
    ASSERT_EQ(rows.size(), 4u);
    // The height of one row, pointing up. With x at 0, a multiple of it gives a straight vertical
    // drag.
    const Vector2 row{0, At(*rows[0]).y - At(*rows[1]).y};
    Wheel(At(*rows[1]), -1);
    // One notch moves the list by one match, so match 2 is now on top.
    EXPECT_THAT(shown(), testing::ElementsAre("2. 2-0 WIN", "3. 0-1 LOSE", "4. 0-0 DISCONNECTED", "5. 1-1 LOSE"));
    Swipe(At(*rows[3]), At(*rows[3]) + row * 3.5f);
    // A drag of 3.5 rows moves three matches: from 2 on top to 5, after which the list goes on
    // with 1.
    EXPECT_THAT(shown(), testing::ElementsAre("5. 1-1 LOSE", "1. 2-1 WIN", "2. 2-0 WIN", "3. 0-1 LOSE"));
    EXPECT_FALSE(screen->transform().Find("Details")->object().activeSelf()) << "a drag opens no match";
    Wheel(At(*rows[1]), 1);
    // One notch the other way goes back from 5 to 4.
    EXPECT_THAT(shown(), testing::ElementsAre("4. 0-0 DISCONNECTED", "5. 1-1 LOSE", "1. 2-1 WIN", "2. 2-0 WIN"));
    // These are the 150 and 152 of the newest match, times ten, with an arrow between them.
    EXPECT_TRUE(IsTextVisible("1500\u21921520"));
    ASSERT_TRUE(Await([] { return IsTextVisible("Online matches: 5"); }))
        << "the total is never below the stored matches";

    // Over an open details panel or the rank board, the rows beneath keep their place, then and once it is closed.
    const Ref<SceneObject> details = screen->transform().Find("Details")->object();
    // Taken before the panel opens, to compare with the rows once it is closed.
    const std::vector<std::string> before = shown();
    Tap(At(*rows[2]));
    ASSERT_TRUE(details->activeSelf());
    // The points lie over the rows as before, so wheel and swipe would scroll the list if the
    // panel let them through.
    Wheel(At(*rows[1]), -1);
    Swipe(At(*rows[3]), At(*rows[0]));
    details->GetComponent<UIBattleLogDetails>()->Fadeout();
    // The rows are compared after the panel is gone, because a scroll could also be carried out
    // late, on closing.
    ASSERT_TRUE(Await([&] { return !details->activeSelf(); }));
    RunFrames(3);
    EXPECT_EQ(shown(), before);
    const Ref<UILeaderBoard> board = screen->GetComponentInChildren<UILeaderBoard>(true);
    screen->GetComponent<UIRankMatchBoard>()->SwitchReaderBoard();
    ASSERT_TRUE(Await([&] { return board->isActiveAndEnabled() && !board->isWaiting(); }));
    Wheel(At(*rows[1]), -1);
    board->Fadeout();
    RunFrames(30);
    EXPECT_EQ(shown(), before);

    // The network type belongs to a shared manager, so it is put back for whatever runs next.
    NetworkManager::Instance()->SetNetworkType(eNetworkType::Local);
}

TEST_F(LobbyScreensTest, TheDetailsCountTheNewRankScoreForOneSecondAfterARankedMatch) {
    Start();
    const Ref<UIBattleLogDetails> details =
        SpawnPart("battle_log")->transform().Find("Details")->GetComponent<UIBattleLogDetails>();
    const BattleLog match = Match(150, 152, {eTEAM_ID::P0});
    details->animate = true;
    details->object().SetActive(true);
    EXPECT_EQ(UIBattleLogDetails::Instance, details);
    // The panel gets a pointer; match lives to the end of the test, so the pointer stays valid
    // during the count.
    details->SetLog(&match);
    const Ref<Text> shown = details->transform().Find("Box/Rank/New")->GetComponent<Text>();
    RunSeconds(0.5f);
    const int halfway = std::stoi(shown->text());
    // After half a second of one, the number is somewhere between 1500 and 1520. The bounds are
    // loose because the exact value depends on the frames.
    EXPECT_GT(halfway, 1500);
    EXPECT_LT(halfway, 1520);
    RunSeconds(0.6f);
    // 0.5 and 0.6 seconds make 1.1, just past the end of the count, so the final number has to be
    // exact.
    EXPECT_EQ(shown->text(), "1520");
    EXPECT_EQ(details->transform().Find("Box/Match/Body")->GetComponent<UiGroup>()->opacity(), 1)
        << "the match reads as plainly as in the list, though it is no button";
}

TEST_F(LobbyScreensTest, TheHistorySaysWhenTheAccountServiceCannotBeReachedAndFillsItsSummaryOnceItCan) {
    TestAccountServer& server = MakeServer();
    server.Stop();
    Start(server.url());
    BattleLogManager::GetLogs() = {Match(150, 152, {eTEAM_ID::P0})};
    NetworkManager::Instance()->SetNetworkType(eNetworkType::Inet);
    const Ref<SceneObject> screen = SpawnPart("battle_log");
    const Ref<UIBattleLog> list = screen->GetComponent<UIBattleLog>();
    // Sits inside the list, so the checks use activeInHierarchy, which also takes its parents into
    // account.
    const Ref<SceneObject> waiting = screen->transform().Find("List/Wait")->object();
    RunFrames(3);
    list->Switch();
    RunFrames(2);
    // A refused connection may already have ended the login, on a busy machine; until it has, the list waits.
    if (Accounts::loginState() != LoginState::HasError) {
        EXPECT_TRUE(waiting->activeInHierarchy()) << "the login is under way";
    }
    ASSERT_TRUE(Await([] { return IsTextVisible("Could not reach the account service. Try again later."); }, 40));
    // An error takes the place of the waiting sign; showing both would leave the player unsure
    // whether to wait.
    EXPECT_FALSE(waiting->activeInHierarchy());
    EXPECT_TRUE(IsTextVisible("1500\u21921520")) << "the stored matches show all the same";

    // The service logs in again by itself, and the summary follows.
    server.Start();
    // The list is not closed or switched again: the open screen has to notice the login and
    // replace the message.
    ASSERT_TRUE(Await([] { return IsTextVisible("Online matches: 1"); }, 40));
    EXPECT_FALSE(IsTextVisible("Could not reach the account service. Try again later."));
    EXPECT_FALSE(waiting->activeInHierarchy());
    NetworkManager::Instance()->SetNetworkType(eNetworkType::Local);
}

TEST_F(LobbyScreensTest, ATotalOfMatchesThatCannotBeReadSaysSoRatherThanCountingOnlyTheStoredOnes) {
    TestAccountServer& server = MakeServer();
    Start(server.url());
    ASSERT_TRUE(LogIn());
    // Stopped after the login, so the list gets past that step and it is the total that cannot be
    // read.
    server.Stop();
    BattleLogManager::GetLogs() = {Match(150, 152, {eTEAM_ID::P0})};
    NetworkManager::Instance()->SetNetworkType(eNetworkType::Inet);
    const Ref<SceneObject> screen = SpawnPart("battle_log");
    RunFrames(3);
    screen->GetComponent<UIBattleLog>()->Switch();
    ASSERT_TRUE(Await([] { return IsTextVisible("Could not reach the account service. Try again later."); }, 40));
    // The rank score stays on the screen. The line with the total is left out, since a count of
    // the one stored match would look like the real total.
    EXPECT_TRUE(IsTextVisible("Rank score"));
    EXPECT_FALSE(IsTextVisible("Online matches"));
    EXPECT_FALSE(screen->transform().Find("List/Wait")->object().activeInHierarchy());
    Errors();
    NetworkManager::Instance()->SetNetworkType(eNetworkType::Local);
}

TEST_F(LobbyScreensTest, TheFollowListShowsTheRoomsPlayersThenTheFollowedWithWhereEachIsAndNobodyOnAnEmptyList) {
    Start();
    const Ref<SceneObject> screen = SpawnPart("follow_list");
    const Ref<UIFollowList> list = screen->GetComponent<UIFollowList>();
    RunFrames(3);
    // The list is made active directly and the players are handed in below, so Switch and its need
    // for the account service play no part.
    screen->transform().Find("List")->object().SetActive(true);
    // Builds a followed player whose id is "id-" and the name; an empty room stands for being in
    // none.
    const auto followed = [](const char* name, eNetworkUserState state, const char* room, eGameMode mode) {
        MatchInfo info;
        info.user = {std::string("id-") + name, name};
        info.follow = eFollowState::Follow;
        info.state = state;
        info.lobbyId = room;
        info.gameMode = mode;
        return info;
    };
    using enum eNetworkUserState;
    MatchUser mate;
    // The tag in the name has to come out as typed characters; read as markup it would vanish from
    // the line.
    mate.user = {"id-Gravel", "Gravel<b>"};
    // The follow state is left at its default, so the line's text below has nothing before " In
    // this room".
    mate.state = SameRoom;
    list->OnUpdateMatchUser({mate});
    list->UpdateFriends(std::vector<MatchInfo>{
        followed("Moss", InRoom, "room0", eGameMode::Versus), followed("Fern", Offline, "", eGameMode::Versus),
        followed("Reed", Online, "", eGameMode::Versus), followed("Sedge", InRoom, "room1", eGameMode::Campaign)});
    RunFrames(2);

    std::vector<std::string> shown;
    for (const Ref<UIFollowListElement>& line : list->GetComponentsInChildren<UIFollowListElement>()) {
        // A black dot marks a player who is offline, and the beacon one in a room that can be told
        // from this one. Gravel is in this room and has no beacon.
        const bool lit = line->transform().Find("Body/Dot")->GetComponent<Graphic>()->color() != Color::black;
        const bool beacon = line->transform().Find("Body/Beacon")->object().activeSelf();
        shown.push_back(line->Name() + "|" + line->stateText() + "|" + (lit ? "on" : "off") + (beacon ? "|room" : ""));
    }
    EXPECT_THAT(
        shown, testing::ElementsAre("Gravel<b>| In this room|on", "Moss|Following In a versus room|on|room",
                                    "Fern|Following Offline|off", "Reed|Following|on", "Sedge|Following Co-op|on|room"))
        << "a typed name keeps its tags as text";

    // Nobody followed, and a look-up that did not get through, each say so on the one line left.
    list->OnUpdateMatchUser({});
    // An empty list means the look-up worked and found nobody; nullopt means it failed. The screen
    // has to keep the two apart.
    for (const auto& [friends, key] : {std::pair{MatchList(std::vector<MatchInfo>{}), "UI_NOFOLLOW"},
                                       std::pair{MatchList(std::nullopt), "UI_FOLLOW_UNREACHABLE"}}) {
        list->UpdateFriends(friends);
        RunFrames(2);
        const std::vector<Ref<UIFollowListElement>> lines = list->GetComponentsInChildren<UIFollowListElement>();
        ASSERT_EQ(lines.size(), 1u) << key;
        // The line left over is a message, so it carries no player that a press could act on.
        EXPECT_FALSE(lines[0]->info().has_value());
        EXPECT_EQ(lines[0]->Name(), Localization::Get(key));
        EXPECT_EQ(lines[0]->stateText(), "");
    }

    // The longest of those words fit their line in each language.
    for (int language = ToInt(AvailableLanguage::English); language <= ToInt(AvailableLanguage::Korean); ++language) {
        LocalizationData::Entity()->ChangeLanguage(static_cast<AvailableLanguage>(language));
        // The texts are built again after the change of language. The list still shows the failed
        // look-up from the loop above, so that is the text measured.
        list->Reflesh();
        RunFrames(3);
        EXPECT_THAT(FindTextFaults(), testing::IsEmpty()) << language;
    }
}

// Uses one player of this room who is not followed and one followed player elsewhere, since
// unfollowing ends differently for the two.
TEST_F(LobbyScreensTest, UnfollowingKeepsAPlayerOfThisRoomOnTheListToFollowAgainAndTakesAnyOtherOff) {
    Start();
    const Ref<SceneObject> screen = SpawnPart("follow_list");
    const Ref<UIFollowList> list = screen->GetComponent<UIFollowList>();
    const Ref<SceneObject> menu = screen->transform().Find("Menu")->object();
    const Ref<Text> button = screen->transform().Find("Menu/Box/Buttons/Follow/Body/Label")->GetComponent<Text>();
    RunFrames(3);
    screen->transform().Find("List")->object().SetActive(true);
    MatchUser mate;
    mate.user = {"id-Gravel", "Gravel"};
    mate.state = eNetworkUserState::SameRoom;
    MatchInfo followed;
    followed.user = {"id-Moss", "Moss"};
    followed.state = eNetworkUserState::Online;
    followed.follow = eFollowState::Follow;
    list->OnUpdateMatchUser({mate});
    list->UpdateFriends(std::vector<MatchInfo>{followed});
    RunFrames(2);
    const std::vector<Ref<UIFollowListElement>> lines = list->GetComponentsInChildren<UIFollowListElement>();
    ASSERT_EQ(lines.size(), 2u);
    // Presses a line and reports whether the menu is open after it.
    const auto open = [&](const Ref<UIFollowListElement>& line) {
        line->Decide();
        RunFrames(2);
        return menu->activeSelf();
    };

    const Ref<UIFollowMenu> actions = menu->GetComponent<UIFollowMenu>();
    // Taking a player off asks first, so the dialog needs frames to open before it is confirmed,
    // and more for the list to follow.
    const auto unfollow = [&] {
        actions->FollowOrUnfollow();
        RunFrames(2);
        UIDialogNetwork::Instance()->Decide();
        RunFrames(2);
    };
    // Looks for the id in the stored preference, so the check covers what is kept and not just the
    // button's label.
    const auto isFollowed = [](const char* id) {
        return PlayerPrefsWrapper::GetString("PhotonFollowee").find(id) != std::string::npos;
    };

    ASSERT_TRUE(open(lines[0]));
    EXPECT_EQ(button->text(), "Follow");
    actions->FollowOrUnfollow();
    // Following asks nothing: the label changes within the call, without a dialog or a frame in
    // between.
    EXPECT_EQ(button->text(), "Unfollow");
    EXPECT_TRUE(isFollowed("id-Gravel"));
    unfollow();
    EXPECT_FALSE(isFollowed("id-Gravel"));
    EXPECT_EQ(button->text(), "Follow");
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_TRUE(lines[0]->object().activeSelf()) << "the player of this room stays";
    EXPECT_EQ(lines[0]->stateText(), " In this room");

    ASSERT_TRUE(open(lines[1]));
    EXPECT_EQ(button->text(), "Unfollow");
    unfollow();
    // With no follow and no shared room there is no reason left to list the player, so the line
    // goes and its menu closes with it.
    EXPECT_FALSE(lines[1]->object().activeSelf()) << "the player elsewhere goes";
    EXPECT_FALSE(menu->activeSelf());
}

TEST_F(LobbyScreensTest, AFingerDragsTheFollowListOnlyOverItsLinesAndATapStillOpensALine) {
    Start();
    const Ref<SceneObject> screen = SpawnPart("follow_list");
    const Ref<UIFollowList> list = screen->GetComponent<UIFollowList>();
    const Ref<SceneObject> menu = screen->transform().Find("Menu")->object();
    RunFrames(3);
    screen->transform().Find("List")->object().SetActive(true);
    std::vector<MatchInfo> followed;
    // Eight players for six lines, so two are out of sight and the list has something to scroll.
    for (const char* name : {"Moss", "Fern", "Reed", "Sedge", "Rush", "Kelp", "Wort", "Dock"}) {
        MatchInfo& info = followed.emplace_back();
        info.user = {std::string("id-") + name, name};
        info.follow = eFollowState::Follow;
        info.state = eNetworkUserState::Online;
    }
    list->UpdateFriends(followed);
    RunFrames(3);
    const std::vector<Ref<UIFollowListElement>> lines = list->GetComponentsInChildren<UIFollowListElement>();
    ASSERT_EQ(lines.size(), 6u);
    const auto shown = [&lines] {
        std::vector<std::string> names;
        for (const Ref<UIFollowListElement>& line : lines) {
            names.push_back(line->Name());
        }
        return names;
    };
    const Vector2 row{0, At(*lines[0]).y - At(*lines[1]).y};

    // Up shows the later players, down the earlier ones, round the end.
    Swipe(At(*lines[4]), At(*lines[4]) + row * 2.5f);
    // 2.5 rows count as two steps, so the list starts with the third player, Reed.
    EXPECT_THAT(shown(), testing::ElementsAre("Reed", "Sedge", "Rush", "Kelp", "Wort", "Dock"));
    Swipe(At(*lines[0]), At(*lines[0]) - row * 3.5f);
    // Three steps back from Reed, at index 2, lead past the first player to the last, Dock.
    EXPECT_THAT(shown(), testing::ElementsAre("Dock", "Moss", "Fern", "Reed", "Sedge", "Rush"));
    EXPECT_FALSE(menu->activeSelf()) << "a drag opens no line";

    // The drag is long enough to scroll by two if it began on a line, so unchanged names show that
    // where it starts is what counts.
    for (const char* outside : {"List/Sheet/Title", "Opener"}) {
        const Vector2 from = At(*screen->transform().Find(outside));
        Swipe(from, from - row * 2.5f);
        EXPECT_THAT(shown(), testing::ElementsAre("Dock", "Moss", "Fern", "Reed", "Sedge", "Rush")) << outside;
    }
    Tap(At(*lines[1]));
    ASSERT_TRUE(menu->activeSelf());
    // Dock is on top, so the second line is Moss: the tap opens the player now shown there, not
    // the one it held at first.
    EXPECT_EQ(menu->transform().Find("Box/Message")->GetComponent<Text>()->text(), "Moss");
    Swipe(At(*lines[4]), At(*lines[4]) + row * 2.5f);
    EXPECT_THAT(shown(), testing::ElementsAre("Dock", "Moss", "Fern", "Reed", "Sedge", "Rush"))
        << "the line's menu is in front of the lines";
}

TEST_F(LobbyScreensTest, FindingAnIdFollowsItsPlayerOrSaysNobodyHasItAndALookUpThatFailsSaysSoInstead) {
    TestAccountServer& server = MakeServer();
    Start(server.url());
    ASSERT_TRUE(LogIn());
    const Ref<SceneObject> screen = SpawnPart("follow_list");
    const Ref<UIFollowList> list = screen->GetComponent<UIFollowList>();
    const Ref<UINameInput> entry = screen->transform().Find("FindId")->GetComponent<UINameInput>();
    const Ref<SceneObject> wrong = screen->transform().Find("List/Sheet/Wrong")->object();
    RunFrames(3);
    // Opens the entry, waits for it to show, and then enters and confirms the id. The caller does
    // the waiting for the answer, as the outcomes differ.
    const auto find = [&](const std::string& id) {
        list->FindUser();
        RunFrames(3);
        entry->SetInputedName(id);
        entry->NameInputFinish();
    };

    find("nobody-has-this-id");
    ASSERT_TRUE(Await([&] { return wrong->activeSelf(); }));
    EXPECT_TRUE(entry->isActive()) << "the entry opens again for another try";
    EXPECT_EQ(entry->inputedName(), "");
    // The entry opened again by itself, so it is closed here and the next look-up starts as the
    // first did.
    entry->Fadeout();
    Settle();

    server.Stop();
    // With the server stopped it cannot be known whether this id exists, so the answer has to
    // speak of the connection.
    find("id-Moss");
    ASSERT_TRUE(Await([] { return IsTextVisible("The connection failed."); }, 40));
    // The sign was up after the first look-up, so this also checks that a new one takes it down.
    EXPECT_FALSE(wrong->activeSelf()) << "an unanswered look-up says nothing of the player";
    EXPECT_FALSE(UINetworkWaiting::isActive());

    // This player's own id is the one sure to be known.
    server.Start();
    const std::string own = Accounts::OnileUserId();
    find(own);
    // Finding a player also follows it, so the id turning up in the stored list shows that the
    // look-up got through.
    ASSERT_TRUE(Await([&] { return PlayerPrefsWrapper::GetString("PhotonFollowee").find(own) != std::string::npos; }));
    EXPECT_FALSE(wrong->activeSelf());
}

TEST_F(LobbyScreensTest, TheFollowListStaysClosedAndSaysTheGameIsOfflineWhenTheAccountServiceCannotBeReached) {
    TestAccountServer& server = MakeServer();
    // Stopped before Start, so no login can succeed and the list has nothing to open on.
    server.Stop();
    Start(server.url());
    const Ref<UIFollowList> list = SpawnPart("follow_list")->GetComponent<UIFollowList>();
    RunFrames(3);
    list->Switch();
    ASSERT_TRUE(Await([] { return IsTextVisible("You are offline."); }, 40));
    // The list is asked to open and declines; the waiting sign shown meanwhile must not stay
    // behind.
    EXPECT_FALSE(list->isShown());
    EXPECT_FALSE(UINetworkWaiting::isActive());
}

TEST_F(LobbyScreensTest, TheOfferAfterASessionFollowsOnlyThePlayersLeftTickedAndNothingWithoutItsPanel) {
    Start();
    // The result tells the caller whether the offer was made. On false the players have not been
    // taken over, so they must not be dropped.
    EXPECT_FALSE(UIFriendAdd::SetFriends({{"id-Moss", "Moss"}})) << "no panel, so the players met are kept";
    const Ref<SceneObject> panel = SpawnPart("friend_add");
    RunFrames(3);
    ASSERT_TRUE(UIFriendAdd::SetFriends({{"id-Moss", "Moss"}, {"id-Fern", "Fern"}}));
    RunFrames(2);
    const std::vector<Ref<UIFriendAddElement>> lines = panel->GetComponentsInChildren<UIFriendAddElement>();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(IsTextVisible("Moss") && IsTextVisible("Fern"));
    // Moss's toggle is left alone, so its being followed shows that the lines start out ticked.
    lines[1]->GetComponent<Toggle>()->SetOn(false);
    UIFriendAdd::Instance()->Decide();
    // Read straight after Decide without running a frame, so the choice has to be stored within
    // that call.
    const std::string followed = PlayerPrefsWrapper::GetString("PhotonFollowee");
    EXPECT_NE(followed.find("id-Moss"), std::string::npos) << followed;
    EXPECT_EQ(followed.find("id-Fern"), std::string::npos) << followed;
}

}  // namespace
}  // namespace zentrox
