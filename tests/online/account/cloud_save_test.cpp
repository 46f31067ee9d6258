/*
 * Checks that saves uploaded to an account can be taken over by a game with another data folder,
 * and that a refused download leaves the local state as it was. Runs of the game are forked one
 * after another against one server in the test process, so they share nothing in memory; what a
 * later run must know goes through a file. The second test ends with a game booted in the test
 * process itself.
 */
#include "engine/core/files.h"
#include "framework/prefs/player_prefs.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "framework/save/save_data_manager.h"
#include "framework/settings/configure.h"
#include "online/account/accounts.h"
#include "online/account/playfab_account.h"
#include "tests/online/account/account_fixture.h"

namespace zentrox {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPassword = "hunter-pass-42";

SaveDataManager& Saves() { return *SaveDataManager::Instance(); }

// Loads the slot before changing it, so that the rest of its save is kept. The slot stays selected
// afterwards, which the first test relies on: its last call before the upload is for slot 2, and
// that is the index expected after the download.
void SaveSouls(int slot, int souls) {
    PlayerPrefs::Reload(slot, true);
    Saves().Load();
    Saves().SetSouls(souls);
    Saves().Save();
    PlayerPrefs::FinishWrites();
}

/// What a callback of the account client answered, once it has.
struct Answer {
    // Writes through `this`, so the Answer must stay in place until the reply is in. An empty
    // result means no reply yet, as opposed to a failure.
    ResultCallback callback() {
        return [this](bool success, std::string text) { result.emplace(success, std::move(text)); };
    }

    std::optional<std::pair<bool, std::string>> result;
};

bool Succeeds(AccountTest& game, const std::function<void(ResultCallback)>& request) {
    Answer answer;
    request(answer.callback());
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value. The caller asserts on the result.
    EXPECT_TRUE(game.Await([&] { return answer.result.has_value(); }));
    EXPECT_TRUE(answer.result && answer.result->first) << (answer.result ? answer.result->second : "no answer");
    return answer.result && answer.result->first;
}

/// Every file below the folder that holds the text.
std::vector<std::string> FilesHolding(const fs::path& folder, std::string_view text) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // A file that cannot be read counts as empty, and so as not holding the text.
        if (entry.is_regular_file() && ReadFile(entry.path()).value_or("").find(text) != std::string::npos) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

class CloudSaveTest : public AccountServerTest {
protected:
    // Only the server is started here. The game is booted by each run, or by the test through
    // Start.
    void SetUp() override { _url = MakeServer().url(); }

    std::string _url;
    TemporaryFolder _otherFolder;
};

TEST_F(CloudSaveTest, TwoSlotsAndTheSystemRecordComeBackInAnotherDataFolderWithoutThePasswordAnywhere) {
    const fs::path first = gameFolder.path();
    const fs::path second = _otherFolder.path();
    RunGame(first, _url, [&](AccountTest& game) {
        ASSERT_TRUE(game.LogIn());
        SaveSouls(0, 111);
        SaveSouls(2, 222);
        Configure::SetBrightness(0.35f);
        PlayerPrefsWrapper::Save();
        ASSERT_TRUE(Succeeds(game, [](ResultCallback done) {
            Accounts::UploadSavedata("keeper7", "keeper7@example.org", kPassword, std::move(done));
        }));
        EXPECT_EQ(game.Logged(kPassword), 0);
        EXPECT_FALSE(Saves().currentSavedata()._unitParams.empty());
        // Carries the account's id to the later runs, which cannot see this process's variables.
        // The call answers false when the file was written.
        EXPECT_FALSE(WriteFileSafely(first / "id", Accounts::OnileUserId()));
    });
    RunGame(second, _url, [&](AccountTest& game) {
        ASSERT_TRUE(game.LogIn());
        const std::string deviceAccount = Accounts::OnileUserId();
        SaveSouls(1, 5);
        BattleLog match;
        match._ememies.emplace_back();
        // Starting a match and then setting none counts as one battle for the device's account,
        // which gives the download something to clear.
        Accounts::SetCurrentMatch(&match, eTEAM_ID::UNDEF);
        Accounts::SetCurrentMatch(nullptr, eTEAM_ID::P0);
        EXPECT_EQ(Accounts::rankMatchBattleCount(), 1);
        ASSERT_TRUE(Succeeds(
            game, [](ResultCallback done) { Accounts::DownloadSavedata("keeper7", kPassword, std::move(done)); }));
        EXPECT_NE(Accounts::OnileUserId(), deviceAccount);
        EXPECT_EQ(Accounts::OnileUserId(), ReadFile(first / "id").value_or(""));
        EXPECT_TRUE(game.Await([] { return Accounts::rankMatchScoreLoaded(); }));
        EXPECT_EQ(Accounts::rankMatchBattleCount(), 0) << "nothing of the device's own account stays";
        EXPECT_EQ(Configure::Brightness(), 0.35f) << "the system record is in place, and loaded";
        EXPECT_EQ(PlayerPrefs::saveDataIndex(), 2) << "so is the slot that was selected";
        EXPECT_EQ(Saves().souls(), 222) << "and the save of that slot";
        // The first run saved 111 in this slot, so reading 0 back shows that a restored slot can
        // be overwritten.
        SaveSouls(0, 0);
        PlayerPrefs::Reload(0, true);
        Saves().Load();
        EXPECT_EQ(Saves().souls(), 0);
        PlayerPrefs::Reload(1, true);
        Saves().Load();
        EXPECT_EQ(Saves().souls(), 5) << "a slot that the cloud does not hold stays";
        EXPECT_EQ(game.Logged(kPassword), 0);
        std::string id;
        std::string email;
        std::string password;
        Accounts::GetIdAndPass(id, email, password);
        EXPECT_EQ(id, "keeper7");
        EXPECT_EQ(password, "") << "no password is kept";
    });
    // Same folder as the run before, but a new process, so the account can only come from what was
    // kept on disk.
    RunGame(second, _url, [&](AccountTest& game) {
        ASSERT_TRUE(game.LogIn());
        EXPECT_EQ(Accounts::OnileUserId(), ReadFile(first / "id").value_or(""))
            << "the restored account stays, without a password";
    });
    // Searched after the runs have ended, so that whatever they wrote on shutdown is included.
    EXPECT_THAT(FilesHolding(first, kPassword), testing::IsEmpty());
    EXPECT_THAT(FilesHolding(second, kPassword), testing::IsEmpty());
}

TEST_F(CloudSaveTest, ADamagedCloudSaveReplacesNothingAndAWrongPasswordChangesNothing) {
    RunGame(_otherFolder.path(), _url, [](AccountTest& game) {
        ASSERT_TRUE(game.LogIn());
        ASSERT_TRUE(Succeeds(game, [](ResultCallback done) {
            Accounts::UploadSavedata("keeper8", "keeper8@example.org", kPassword, std::move(done));
        }));
        bool damaged = false;
        game.client().service().UpdateUserData(
            {.data = {{"Sav1", "not : a : table : at all"}}}, [&damaged](const services::Empty&) { damaged = true; },
            [](const services::ServiceError&) {});
        ASSERT_TRUE(game.Await([&] { return damaged; }));
    });

    // Booted only after the forked run is over, with a data folder and an account of its own.
    Start(_url);
    ASSERT_TRUE(LogIn());
    SaveSouls(1, 7);
    PlayerPrefsWrapper::SetString("marker", "here");
    const std::string account = Accounts::OnileUserId();

    Answer wrong;
    Accounts::DownloadSavedata("keeper8", "not-the-password", wrong.callback());
    ASSERT_TRUE(Await([&] { return wrong.result.has_value(); }));
    EXPECT_FALSE(wrong.result->first);
    EXPECT_FALSE(wrong.result->second.empty());
    EXPECT_EQ(Accounts::OnileUserId(), account);

    Answer damaged;
    // The password is right this time, so the failure comes from the damaged data and not from the
    // login.
    Accounts::DownloadSavedata("keeper8", kPassword, damaged.callback());
    ASSERT_TRUE(Await([&] { return damaged.result.has_value(); }));
    EXPECT_FALSE(damaged.result->first);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("marker"), "here") << "the system record was not taken either";
    EXPECT_EQ(Saves().souls(), 7);
    // The check above saw the save in memory; reloading the slot shows that the stored one is
    // untouched as well.
    PlayerPrefs::Reload(1, true);
    Saves().Load();
    EXPECT_EQ(Saves().souls(), 7);
    TakeErrors();
}

}  // namespace
}  // namespace zentrox
