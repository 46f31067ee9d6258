/*
 * Runs the game's account code with an empty server URL or against a test account server, and
 * checks the login, the data that follows it and what still works while the server is down. A test
 * either calls Start and LogIn on its own fixture, or gives RunGame a data folder and a function
 * to play within one run of the game. Two runs on one folder act as a restart, and a second folder
 * acts as a second player. Answers arrive through callbacks or later changes of state, so the
 * tests wait with Await before they check them.
 */
#include "engine/core/files.h"
#include "engine/platform/application.h"
#include "framework/localization/localization_data.h"
#include "framework/save/save_data_manager.h"
#include "framework/util/util.h"
#include "online/account/accounts.h"
#include "online/account/playfab_account.h"
#include "online/regulation.h"
#include "tests/online/account/account_fixture.h"

namespace zentrox {
namespace {

namespace fs = std::filesystem;

// A file that cannot be read counts as empty text, so the first run can append to an "ids" file
// that does not exist yet.
std::string ReadText(const fs::path& file) { return ReadFile(file).value_or(""); }

TEST(AccountLoginTest, AFreshProfileLogsInByDeviceAndHasTheSameAccountAfterARestart) {
    const TemporaryFolder folder;
    // Checks one login and appends its user id to "ids" in the data folder. A line is 16
    // characters and a newline, 17 bytes, which the sizes and offsets further down rely on.
    const auto keepId = [&folder](AccountTest& game) {
        ASSERT_TRUE(game.LogIn());
        EXPECT_EQ(Accounts::OnileUserId().size(), 16u);
        EXPECT_EQ(game.Logged(AccountService::DeviceId(Application::dataFolder())), 0)
            << "the device id is the account's only credential";
        const fs::path file = folder.path() / "ids";
        // The old content is read and written back with the new line behind it, because the second
        // run must keep the line of the first. The expectation holds when the returned value
        // converts to false.
        EXPECT_FALSE(WriteFileSafely(file, ReadText(file) + Accounts::OnileUserId() + "\n"));
    };
    AccountTest::RunGame(folder.path(), "", keepId);
    AccountTest::RunGame(folder.path(), "", keepId);

    const std::string ids = ReadText(folder.path() / "ids");
    // Two lines of 17 bytes make 34. This has to be an ASSERT: on a file shorter than 17 bytes,
    // substr(17) would throw instead of reporting a failed check.
    ASSERT_EQ(ids.size(), 34u) << ids;
    EXPECT_EQ(ids.substr(0, 17), ids.substr(17)) << "the same account both times";

    const TemporaryFolder other;
    AccountTest::RunGame(other.path(), "", keepId);
    EXPECT_NE(ReadText(other.path() / "ids"), ids.substr(0, 17)) << "another data folder is another player";
}

TEST_F(AccountServerTest, WithTheServerStoppedTheLoginFailsAndOfflinePlayGoesOnUntilItIsBack) {
    TestAccountServer& server = MakeServer();
    // The server is made first and then stopped, so the game gets a real URL at which nothing
    // answers, and the same server can come back later in the test.
    server.Stop();
    Start(server.url());
    ASSERT_FALSE(LogIn());
    EXPECT_EQ(Accounts::loginState(), LoginState::HasError);
    EXPECT_TRUE(Accounts::isReady()) << "the lamp can tell";
    EXPECT_FALSE(Accounts::GetLastError().empty());
    EXPECT_THAT(TakeErrors(), testing::IsEmpty()) << "a service out of reach is no fault of the game";
    // Mode -1 stays available without a login while mode 0 does not. The money reads -1 as long as
    // no value has come from the service, which keeps it apart from the real balance of 0 checked
    // after the login.
    EXPECT_TRUE(Accounts::IsNetworkMatchAvailable(-1));
    EXPECT_FALSE(Accounts::IsNetworkMatchAvailable(0));
    EXPECT_EQ(Accounts::spMoney(), -1);
    SaveDataManager::Instance()->Save();
    // Keeps one entry per callback, so its size tells how many requests were answered. An entry
    // without a value is a failed request, as opposed to a list of news that is empty.
    std::vector<std::optional<std::vector<std::pair<std::string, std::string>>>> news;
    const auto keep = [&news](auto items) { news.push_back(std::move(items)); };
    Accounts::GetNews(keep);
    ASSERT_TRUE(Await([&] { return news.size() == 1; })) << "a failure is answered too";
    EXPECT_FALSE(news[0]);

    server.Start();
    // LogIn is not called again here; the state has to change through the game's own retry, hence
    // the wider limit of 30.
    ASSERT_TRUE(Await([] { return Accounts::loginState() == LoginState::IsLogined; }, 30))
        << "the game logs in again by itself";
    EXPECT_TRUE(Await([] { return Accounts::isReady() && Accounts::IsInventoryLoaded(); }));
    EXPECT_EQ(Accounts::spMoney(), 0);
    EXPECT_TRUE(Accounts::IsNetworkMatchAvailable(0));
    Accounts::GetNews(keep);
    ASSERT_TRUE(Await([&] { return news.size() == 2; }));
    ASSERT_TRUE(news[1]);
    EXPECT_FALSE(news[1]->empty());
    TakeErrors();
}

TEST_F(AccountServerTest, TheNewsComesInThePlayersOwnLanguage) {
    Start(MakeServer().url());
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(LocalizationData::isEntityLoaded());
    const std::pair<AvailableLanguage, const char*> cases[] = {
        {AvailableLanguage::Korean, "SP 상점 오픈"},
        {AvailableLanguage::Russian, "Магазин SP открыт"},
        {AvailableLanguage::Japanese, "SPショップ開店"},
        {AvailableLanguage::English, "The SP shop is open"},
    };
    for (const auto& [language, title] : cases) {
        LocalizationData::Entity()->ChangeLanguage(language);
        // The news is requested after the new language has taken effect, since the title is
        // expected in the language current at the request.
        ASSERT_TRUE(Await([language] { return LocalizationData::Entity()->CurrentLanguage() == language; }));
        std::optional<std::vector<std::pair<std::string, std::string>>> news;
        Accounts::GetNews([&news](auto items) { news = std::move(items); });
        // A failed request also leaves the optional empty, so it ends this wait as a failure just
        // as a missing answer does.
        ASSERT_TRUE(Await([&] { return news.has_value(); })) << title;
        ASSERT_FALSE(news->empty());
        EXPECT_EQ(news->front().first, title);
    }
}

TEST_F(AccountServerTest, TheTitleFlagsOpenAndCloseOnlinePlayByMode) {
    // The function edits the content that this server will serve, so the flags are in place before
    // the game logs in and reads them.
    TestAccountServer& server = MakeServer([](services::ServerContent& content) {
        for (auto& [key, value] : content.titleData) {
            if (key == "NETWORK_MATCH") {
                value = "0";
            } else if (key == "NETWORK_COOP") {
                value = "yes";
            } else if (key == "AD_REWARD_AMOUNT") {
                value = "fifty";
            }
        }
    });
    Start(server.url());
    ASSERT_TRUE(LogIn());
    // Mode 0 is shut by the "0" in NETWORK_MATCH. Mode 1 stays open although NETWORK_COOP holds
    // "yes", so a flag need not be a number to leave a mode open.
    EXPECT_FALSE(Accounts::IsNetworkMatchAvailable(0));
    EXPECT_TRUE(Accounts::IsNetworkMatchAvailable(1));
    EXPECT_TRUE(Accounts::versionIsOk());
    EXPECT_TRUE(Accounts::disconnectCheck());
    EXPECT_EQ(Accounts::GetTitleInt(eTitleValue::AD_REWARD_AMOUNT), 0) << "text that is no number";
}

TEST_F(AccountServerTest, ABuildOlderThanTheTitlesVersionStaysOffline) {
    TestAccountServer& server = MakeServer([](services::ServerContent& content) {
        for (auto& [key, value] : content.titleData) {
            if (key == "VERSION") {
                // A version far above that of the build. Mode 1, which is open in the test before
                // this one, must now be shut too.
                value = "999999";
            }
        }
    });
    Start(server.url());
    ASSERT_TRUE(LogIn());
    EXPECT_FALSE(Accounts::versionIsOk());
    EXPECT_FALSE(Accounts::IsNetworkMatchAvailable(1));
}

TEST_F(AccountServerTest, TheRegulationIsDownloadedOnceAndThenReadFromTheCache) {
    TestAccountServer& server = MakeServer();
    const fs::path folder = gameFolder.path();
    // Shared by both runs, so the regulation read from the cache has to give the same version and
    // time limit as the downloaded one.
    const auto play = [](AccountTest& game) {
        ASSERT_TRUE(game.LogIn());
        ASSERT_TRUE(game.Await([] { return Regulation::activeRegulation() != nullptr; }));
        EXPECT_EQ(Regulation::activeRegulation()->_version, "2026.12");
        EXPECT_FALSE(Regulation::isApplyRegulationParam()) << "this one is for online matches only";
        EXPECT_EQ(Regulation::rankMatchTimeLimt(), 300);
    };
    RunGame(folder, server.url(), [&](AccountTest& game) {
        play(game);
        EXPECT_EQ(game.Logged("GetRegulation..."), 1);
        EXPECT_TRUE(fs::exists(folder / "Regulation"));
    });
    // The same folder again: the file "Regulation" left by the first run must spare the download,
    // which shows as no request in the log and one note that the regulation is the same.
    RunGame(folder, server.url(), [&](AccountTest& game) {
        play(game);
        EXPECT_EQ(game.Logged("GetRegulation..."), 0);
        EXPECT_EQ(game.Logged("GetRegulation is Same"), 1);
    });
}

TEST_F(AccountServerTest, ARegulationThatDoesNotMatchItsDigestOrCannotBeReadIsNeitherAppliedNorCached) {
    // Each pair breaks one condition and keeps the other. The first text is complete JSON with a
    // digest that is not its own; the second carries its true MD5 but stops before the value.
    for (const auto& [text, digest] : {std::pair{std::string(R"({"_version": "x"})"), std::string(32, '0')},
                                       std::pair{std::string("{\"_version\": "), VqUtil::CalcMD5("{\"_version\": ")}}) {
        TestAccountServer& server = MakeServer(
            [&](services::ServerContent& content) {
                for (auto& [key, value] : content.titleData) {
                    // Titles other than these two get their own value back, so the rest of the
                    // content is unchanged.
                    value = key == "REGULATION" ? digest : key == "REGULATION_DATA" ? text : value;
                }
            },
            digest);
        RunGame(gameFolder.path(), server.url(), [&](AccountTest& game) {
            ASSERT_TRUE(game.LogIn());
            // Nothing happens here that could be awaited, so the game is left to settle before the
            // test looks for the absence of a regulation and of its file.
            game.Settle();
            EXPECT_EQ(Regulation::activeRegulation(), nullptr);
            EXPECT_FALSE(fs::exists(Application::dataFolder() / "Regulation"));
            game.Errors();
        });
    }
}

TEST_F(AccountServerTest, ADisplayNameThatAnotherPlayerHasIsRefused) {
    const std::string url = MakeServer().url();
    // Logs in and asks for the name "Shellback". Both runs use one server, so the name granted to
    // the first folder's account is already taken when the second asks.
    const auto tryName = [](AccountTest& game, bool taken) {
        ASSERT_TRUE(game.LogIn());
        std::optional<std::pair<bool, std::string>> answer;
        bool answered = false;
        Accounts::TrySetUserName("Shellback", [&](bool success, std::string text, bool byTheService) {
            answer.emplace(success, std::move(text));
            answered = byTheService;
        });
        ASSERT_TRUE(game.Await([&] { return answer.has_value(); }));
        EXPECT_EQ(answer->first, !taken) << answer->second;
        EXPECT_TRUE(answered) << "a refusal is the service's answer";
        // A refused name must not stay behind on the client: the user name is still empty after
        // the refusal.
        EXPECT_EQ(Accounts::UserName(), taken ? "" : "Shellback");
        EXPECT_FALSE(answer->second.empty()) << "the name, or why it was refused";
    };
    RunGame(gameFolder.path(), url, [&](AccountTest& game) { tryName(game, false); });
    const TemporaryFolder other;
    RunGame(other.path(), url, [&](AccountTest& game) { tryName(game, true); });
}

}  // namespace
}  // namespace zentrox
