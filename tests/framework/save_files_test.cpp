/*
 * Checks what the save files hold after restarts, refused writes, kills, damage and transfers.
 * Tests built on Launch fork one child per run of the game over a shared folder, so state passes
 * between runs through the files in it. SaveFilesTest cases stay in one process and reload a slot
 * with SelectSlot to see what was really stored. Saving and writing are separate steps, so a test
 * that needs the new file contents first lets time pass with RunSeconds or calls
 * PlayerPrefs::FinishWrites.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "engine/core/files.h"
#include "engine/core/math/random.h"
#include "engine/ui/text.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_data.h"
#include "framework/match/player_infos.h"
#include "framework/prefs/encryption.h"
#include "framework/prefs/player_prefs.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "framework/save/save_data_manager.h"
#include "framework/save/savedata_transfer.h"
#include "framework/settings/builtin_settings.h"
#include "framework/settings/configure.h"
#include "tests/support/game_fixture.h"

namespace zentrox {
namespace {

namespace fs = std::filesystem;

SaveDataManager& Saves() { return *SaveDataManager::Instance(); }

// Both steps are needed: Reload makes the slot current in PlayerPrefs, and Load refills the
// manager from it. Selecting the slot already in use replaces what the manager holds in memory,
// which is how tests tell a stored value from a remembered one. The kill test also depends on the
// file being read anew, since another process wrote it.
void SelectSlot(int slot) {
    PlayerPrefs::Reload(slot, true);
    Saves().Load();
}

// Changes the souls and asks for a save, but does not wait for the file. Callers that look at the
// disk afterwards must wait themselves.
void SaveSouls(int souls) {
    Saves().SetSouls(souls);
    Saves().Save();
}

/// What the sign that says that the game cannot save shows; nothing while it is hidden.
std::string CannotSaveSign() {
    const Ref<SceneObject> sign = Scenes::FindByName("CannotSave");
    return sign ? sign->GetComponent<Text>()->text() : "";
}

/// One run of the game, in a process of its own.
class Launch : public GameTest {
public:
    // Plays in a forked child and passes the verdict back as its exit status: 0 if every
    // expectation held, 1 otherwise. status starts at -1, so a failed fork or wait also fails the
    // test. play is a plain function pointer, so the lambdas given here cannot capture anything;
    // what a run needs must come from the folder.
    static void In(const fs::path& folder, void (*play)()) {
        if (const pid_t child = fork(); child != 0) {
            int status = -1;
            waitpid(child, &status, 0);
            EXPECT_EQ(status, 0);
            return;
        }
        // The temporary Launch is destroyed at the end of this statement, so the fixture's
        // destructor has run before _exit, which runs no destructors.
        Launch(folder, play).TestBody();
        // _exit does not flush stdio, so buffered messages about failed expectations would be lost
        // without this.
        std::fflush(stdout);
        // Returning instead would let the child go on as a second copy of the whole test program.
        _exit(HasFailure());
    }

private:
    Launch(const fs::path& folder, void (*play)()) : GameTest({.dataFolder = folder}), _play(play) {}

    // Called directly by In and not by the test runner, so SetUp and TearDown do not run around
    // it. Boot has to come first, as the played function uses the running game.
    void TestBody() override {
        Boot();
        _play();
    }

    void (*_play)();
};

TEST(SaveRestartTest, ProgressSettingsAndLanguageSurviveAndTheSlotsAreIndependent) {
    const TemporaryFolder folder;
    Launch::In(folder.path(), [] {
        Configure::SetVibEnable(false);
        Configure::SetBrightness(0.35f);
        LocalizationData::Entity()->ChangeLanguage(AvailableLanguage::Korean);
        PlayerInfos::SetPlayerInfo(1, eGameMode::Versus).creatureType = eCreatureType::Mecha;
        // Slot 2 is saved last, so the second run must open on it: index 2 and 102 souls before
        // any slot is selected.
        for (const int slot : {0, 1, 3, 2}) {
            SelectSlot(slot);
            // Each slot gets a different creature, 10 to 13. The name contains ; and :, which
            // separate entries and fields in the stored line, so it comes back whole only if they
            // are escaped.
            Saves().currentSavedata().AddNewUnit(static_cast<eCreatureType>(10 + slot))._name = "a ; b : c";
            SaveSouls(100 + slot);
        }
    });
    Launch::In(folder.path(), [] {
        EXPECT_FALSE(Configure::vibEnable());
        EXPECT_EQ(Configure::Brightness(), 0.35f);
        EXPECT_EQ(Localization::currentLanguage(), eLanguage::Korean);
        EXPECT_EQ(PlayerInfos::playerInfosVersus().at(1).creatureType, eCreatureType::Mecha);
        EXPECT_EQ(PlayerPrefs::saveDataIndex(), 2);
        EXPECT_EQ(Saves().souls(), 102);
        for (int slot = 0; slot < PlayerPrefs::kSlotCount; ++slot) {
            SelectSlot(slot);
            EXPECT_EQ(Saves().souls(), 100 + slot);
            EXPECT_EQ(Saves().currentSavedata()._unitParams.size(), Savedata::DefaultSavedata()._unitParams.size() + 1);
            EXPECT_EQ(Saves().currentSavedata()._unitParams.back().GetName(), "a ; b : c");
            // 13 is 10 + 3, the creature added in slot 3, so the other slots must not know it. The
            // system data on the next line is shared, and must know all four creatures whichever
            // slot is selected.
            EXPECT_EQ(Saves().currentSavedata().IsUnlocked(static_cast<eCreatureType>(13)), slot == 3);
            EXPECT_TRUE(Saves().systemData().IsUnlocked(static_cast<eCreatureType>(10 + slot)));
        }
    });
}

TEST(SaveRestartTest, StoredSettingsOutsideTheirRangesReadAsTheirDefaults) {
    const TemporaryFolder folder;
    const std::string versus = R"({"playerInfos": [{"playerIndex": 99}, {"screenIndex": 7}]})";
    // Writes the file by hand before the first start, so the values reach the getters without
    // passing through a setter. The infinite number is appended as text in the stored form, key :
    // value : type. The space at the end of the key "playerInfosVersus " belongs to it.
    folder.Write("System.txt", FormatPrefsLine({
                                   {"vsMatch", INT32_MAX},
                                   {"MouseSensivityX", 1e30f},
                                   {"Brightness", -3.0f},
                                   {"prefsGyro", -1},
                                   {"ResolutionMobile", 5},
                                   {"playerInfosVersus ", versus},
                               }) + " ; MouseSensivityY : inf : System.Single");
    Launch::In(folder.path(), [] {
        EXPECT_EQ(Configure::versusMatchCount(), 1);
        EXPECT_EQ(Configure::mouseSensivityX(), 0.5f);
        EXPECT_EQ(Configure::mouseSensivityY(), 0.5f);
        EXPECT_EQ(Configure::Brightness(), 1);
        EXPECT_EQ(Configure::gyroMode(), 1);
        EXPECT_EQ(Configure::resolutionMobileIndex(), 0);
        // The two stored players are wrong in one field each: playerIndex 99 reads as 0 in the
        // first, and screenIndex 7 reads as -1 in the second.
        EXPECT_EQ(PlayerInfos::playerInfosVersus().at(0).playerIndex, 0);
        EXPECT_EQ(PlayerInfos::playerInfosVersus().at(1).screenIndex, -1);
        // Writes the settings back, so that the checks below can see the corrected values replace
        // the rejected ones in the file too. vsMatch ends up as 0 there while versusMatchCount()
        // is 1, so the stored number is not the count itself.
        PlayerPrefsWrapper::Save();
    });
    const std::string stored = ReadFile(folder.path() / "System.txt").value_or("");
    EXPECT_THAT(stored, testing::HasSubstr("vsMatch : 0 : System.Int32"));
    EXPECT_THAT(stored, testing::Not(testing::HasSubstr("99")));
}

class SaveFilesTest : public GameTest {
protected:
    // Follows the selected slot, because PlayerPrefs::fileName() does. A file that cannot be read
    // gives no value, which the tests use to show that no ".damaged" copy exists.
    std::optional<std::string> SlotFile(const std::string& suffix = "") {
        return ReadFile(dataFolder().path() / (PlayerPrefs::fileName() + suffix));
    }

    /// Saves once while the disk refuses, and once more after it has recovered.
    void ExpectToOutlast(const std::function<void(bool)>& setRefusing) {
        // Needs a first save on disk, and two seconds for it to settle, so that there is an old
        // file to compare with after the refused one.
        SaveSouls(1);
        RunSeconds(2);
        const auto before = SlotFile();

        setRefusing(true);
        SaveSouls(2);
        RunSeconds(2);
        setRefusing(false);
        // Exactly one failure is expected in the log for the one refused save, although two
        // seconds of frames have run since.
        EXPECT_EQ(CountLogged("opening file for writing failed: " + PlayerPrefs::GetFilePath(0).string()), 1);
        EXPECT_EQ(SlotFile(), before);
        EXPECT_FALSE(Scenes::FindByName("Saving")) << "the sign must not hang";
        EXPECT_THAT(CannotSaveSign(), testing::HasSubstr("cannot save"));

        // Nothing sets the souls again: the manager still holds the 2 that could not be written,
        // and this save must bring them to disk. SelectSlot then rereads the slot to prove it.
        Saves().Save();
        RunSeconds(2);
        EXPECT_EQ(CannotSaveSign(), "") << "the warning goes once a save has worked";
        SelectSlot(0);
        EXPECT_EQ(Saves().souls(), 2);
    }
};

TEST_F(SaveFilesTest, AFullDiskKeepsTheOldSaveAndTheLogUntilThereIsRoom) {
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Once it is
    // ignored, the write fails with an error that the game can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    ExpectToOutlast([](bool full) {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit moves, to 64 bytes and back. It may be raised again up to rlim_max
        // without privileges, so the hard limit has to stay untouched.
        limit.rlim_cur = full ? 64 : limit.rlim_max;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    });

    // The log tries its file again a second after it was refused.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // This line is written after the pause, so the log must take up its file again, report the
    // lines it lost and still store this one.
    Log::Info("after the disk had room");
    const std::string log = ReadFile(dataFolder().path() / "zentrox.log").value_or("");
    EXPECT_THAT(log, testing::HasSubstr("lines of the log could not be written"));
    EXPECT_THAT(log, testing::HasSubstr("after the disk had room"));
}

TEST_F(SaveFilesTest, AReadOnlyFolderKeepsTheOldSaveUntilItIsWritable) {
    ExpectToOutlast([this](bool readOnly) {
        // The superuser may write anywhere.
        constexpr uid_t kNobody = 65534;
        // The real user id is not changed by seteuid, so root is still recognised on the second
        // call, when the effective id is kNobody.
        const bool isRoot = getuid() == 0;
        // Root has to be regained before the permissions change, and given up after it: as kNobody
        // the process would not own the folder and could not change its mode.
        ASSERT_TRUE(!isRoot || seteuid(0) == 0);
        fs::permissions(dataFolder().path(), readOnly ? fs::perms(0555) : fs::perms::owner_all);
        ASSERT_TRUE(!isRoot || !readOnly || seteuid(kNobody) == 0);
    });
}

TEST_F(SaveFilesTest, BeingKilledWhileSavingLeavesAWholeSave) {
    Log::SetConsoleLevel(LogLevel::Warning);
    // Writes the same number into the souls and at the start of a 20,000 character name, so a save
    // mixed from two rounds would show as a mismatch. FinishWrites ends each round on disk before
    // the next begins.
    const auto saveRound = [](int round) {
        constexpr size_t kLongName = 20'000;
        Saves().currentSavedata().GetUnit(1)->_name = std::to_string(round) + std::string(kLongName, 'x');
        SaveSouls(round);
        PlayerPrefs::FinishWrites();
    };
    // Gives the first kill a complete save to fall back on, and leaves no write pending when the
    // first fork happens.
    saveRound(1);

    // The time that a game is given follows the machine, so that about half of them finish a save.
    float longestLife = 15'000;  // microseconds
    for (int kills = 0; kills < 200; ++kills) {
        const int before = Saves().souls();
        const pid_t game = fork();
        // A failed fork gives -1, and kill(-1, SIGKILL) would signal every process this user may
        // signal, so the test has to stop here.
        ASSERT_GE(game, 0);
        if (game == 0) {
            for (;;) {  // until the test kills this game
                // The child starts from a copy of the parent's memory, so it counts on from the
                // souls that the parent loaded last.
                saveRound(Saves().souls() + 1);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(RoundToInt(Random().Value() * longestLife)));
        kill(game, SIGKILL);
        // Waits until the child is gone, so nothing can still change the file while the parent
        // reads it, and no zombie is left for each of the 200 rounds.
        waitpid(game, nullptr, 0);

        SelectSlot(0);
        ASSERT_GE(Saves().souls(), before);
        // Shortens the limit after a round that saved and lengthens it after one that did not:
        // 15,000 microseconds become 13,500 or 16,500. The bounds are 1 millisecond and 2 seconds.
        longestLife = Clamp(longestLife * (Saves().souls() > before ? 0.9f : 1.1f), 1000.0f, 2'000'000.0f);
        // The x after the number matters: with 12 souls the name must start with "12x", which a
        // name from round 123 would not.
        ASSERT_THAT(Saves().currentSavedata().GetUnit(1)->_name, testing::StartsWith(Format("{0}x", Saves().souls())));
    }
    // Without this the test would also pass if every child were killed before its first save.
    EXPECT_GT(Saves().souls(), 1) << "no game lived long enough to save";
    EXPECT_EQ(CountLogged("damaged"), 0);
}

TEST_F(SaveFilesTest, FieldsThatASaveLacksComeFromTheDefaultAndNotFromTheSlotBefore) {
    Saves().currentSavedata().SetFeatureUnlocked(eUnlockFeatures::Hyper);
    Saves().currentSavedata().AddNewUnit(eCreatureType::Mantis);
    Saves().Save();
    // Gives slot 1 two fields and leaves out the rest. 4 is bit 2 alone, which is expected to read
    // as Takaashi. The features and units must then come from the default, without the Hyper and
    // Mantis that slot 0 holds.
    PlayerPrefs::SaveSerialized(1, FormatPrefsLine({{"savedata", R"({"_souls": 7, "_creatureUnlocked": 4})"}}));

    SelectSlot(1);
    EXPECT_EQ(Saves().souls(), 7);
    EXPECT_TRUE(Saves().currentSavedata().IsUnlocked(eCreatureType::Takaashi));
    EXPECT_EQ(Saves().unlockFeatures(), Savedata::DefaultSavedata()._unlockFeatures);
    EXPECT_EQ(Saves().currentSavedata().GetCreatureCount(eCreatureType::Mantis), 0);
}

TEST_F(SaveFilesTest, ADamagedSaveIsKeptAndTheSlotStartsAfresh) {
    const auto withSave = [](const std::string& text) { return FormatPrefsLine({{"savedata", text}}); };
    // Seven kinds of damage: JSON cut short, null, an unknown creature, souls above the limit,
    // negative souls, a misspelt key beside a readable one, and a number where text belongs.
    for (const std::string& line : {
             withSave(R"({"_souls": 7, "_unitP)"),
             withSave("null"),
             withSave(R"({"_souls": 7, "_unitParams": [{"_creature": 99}]})"),
             withSave(R"({"_souls": 2147483647})"),
             withSave(R"({"_souls": -3})"),
             FormatPrefsLine({{"savedbta", R"({"_souls": 777})"}, {"savedataFlags", 1}}),
             std::string("savedata : 5 : System.Int32"),
         }) {
        PlayerPrefs::SaveSerialized(0, line);
        SelectSlot(0);
        EXPECT_EQ(Saves().souls(), Savedata::DefaultSavedata()._souls) << line;
        EXPECT_EQ(Saves().numCampainUnitCount(), 1);
        // The copy must be there as soon as the slot is loaded, with the text unchanged. The
        // newline is the one that ends a stored line.
        EXPECT_EQ(SlotFile(".damaged"), line + "\n") << "kept before anything is written";

        Saves().Save();
        EXPECT_EQ(SlotFile(".damaged"), line + "\n");
        // Clears the name for the next line's copy. += appends to the file name itself, where /=
        // would add a folder level.
        fs::remove(PlayerPrefs::GetFilePath(0) += ".damaged");
    }
    EXPECT_EQ(CountLogged("PlayerPrefs.txt is damaged; keeping it as PlayerPrefs.txt.damaged"), 7);
}

TEST_F(SaveFilesTest, ADamagedSaveIsNotReplacedBeforeACopyIsKept) {
    // The copy would need more than 100,000 bytes, twice what the limit below allows, so keeping
    // it must fail.
    const std::string line = FormatPrefsLine({{"savedbta", std::string(100'000, 'x')}});
    PlayerPrefs::SaveSerialized(0, line);
    std::signal(SIGXFSZ, SIG_IGN);
    const auto setLargestFile = [](rlim_t bytes) {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Capping at rlim_max lets the caller pass RLIM_INFINITY to mean the highest limit this
        // process may set.
        limit.rlim_cur = std::min(bytes, limit.rlim_max);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    };
    setLargestFile(50'000);
    SelectSlot(0);
    SaveSouls(3);
    PlayerPrefs::FinishWrites();
    // With no copy kept, the damaged text is still the single record of the slot, so the save of 3
    // souls must not replace it.
    EXPECT_EQ(SlotFile(), line + "\n");
    EXPECT_FALSE(SlotFile(".damaged"));

    setLargestFile(RLIM_INFINITY);
    // The 3 souls are still in memory. This save must first keep the copy, which now fits, and
    // then write the slot.
    Saves().Save();
    PlayerPrefs::FinishWrites();
    EXPECT_EQ(SlotFile(".damaged"), line + "\n");
    SelectSlot(0);
    EXPECT_EQ(Saves().souls(), 3);
}

TEST_F(SaveFilesTest, ASaveThatAnEditorMarkedAsUtf8IsRead) {
    SaveSouls(777);
    PlayerPrefs::FinishWrites();
    // The three bytes are the UTF-8 byte order mark. If it were not skipped, it would become part
    // of the first key. FinishWrites has to come before this, as value() throws when there is no
    // file yet.
    dataFolder().Write(PlayerPrefs::fileName(), "\xEF\xBB\xBF" + SlotFile().value());

    SelectSlot(0);
    EXPECT_EQ(Saves().souls(), 777);
    EXPECT_FALSE(SlotFile(".damaged"));
}

TEST(SaveSharedFolderTest, ASecondCopyOfTheGameSaysItCannotSaveAndChangesNothing) {
    const TemporaryFolder folder;
    Launch::In(folder.path(), [] { SaveSouls(5); });
    // Maps each name in the folder to its text, with "?" for what cannot be read, so a file added,
    // removed or altered anywhere in the folder shows in the comparison.
    const auto contents = [&folder] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            files[entry.path().filename()] = ReadFile(entry.path()).value_or("?");
        }
        return files;
    };
    // What two stopped writes left, one of them of an older version.
    folder.Write("PlayerPrefs.txt.4321-7.tmp", "souls : 9");
    folder.Write("System.txt.tmp", "souls : 9");
    {
        // The test itself plays the first copy by holding the lock. The scope ends before the last
        // run, which then gets the folder.
        const DataFolderLock firstCopy(folder.path());
        ASSERT_TRUE(firstCopy.isHeld());
        // Taken after the lock, so that anything the lock puts into the folder is in both
        // listings.
        const auto before = contents();
        Launch::In(folder.path(), [] {
            EXPECT_FALSE(Application::ownsDataFolder());
            EXPECT_EQ(Saves().souls(), 5) << "it reads what there is";
            EXPECT_THAT(CannotSaveSign(), testing::HasSubstr("Another copy of the game"));
            SaveSouls(6);
            PlayerPrefs::FinishWrites();
            PlayerPrefs::Delete(0);
        });
        EXPECT_EQ(contents(), before);
    }
    Launch::In(folder.path(), [] {
        EXPECT_TRUE(Application::ownsDataFolder());
        EXPECT_EQ(CannotSaveSign(), "");
        SaveSouls(7);
    });
    // The run that owned the folder clears away the leftovers, which the second copy had to leave
    // alone.
    EXPECT_FALSE(fs::exists(folder.path() / "PlayerPrefs.txt.4321-7.tmp"));
    EXPECT_FALSE(fs::exists(folder.path() / "System.txt.tmp"));
    EXPECT_THAT(ReadFile(folder.path() / "PlayerPrefs.txt").value_or(""), testing::HasSubstr(R"("_souls"\:7)"));
}

TEST(SaveHugeFileTest, AFileTooLargeToReadIsNamedAndMovedAside) {
    const TemporaryFolder folder;
    for (const std::string name : {"System.txt", "PlayerPrefs.txt"}) {
        constexpr off_t k200GB = off_t{200} << 30;
        // Extends an empty file to 200 << 30 = 214,748,364,800 bytes without writing them, so on a
        // file system with sparse files it takes up almost no space.
        ASSERT_EQ(truncate(folder.Write(name, "").c_str(), k200GB), 0);
    }
    Launch::In(folder.path(), [] {
        SaveSouls(5);
        PlayerPrefsWrapper::Save();
        PlayerPrefs::FinishWrites();
    });
    for (const std::string name : {"System.txt", "PlayerPrefs.txt"}) {
        // The copy has the full size, while the new file under the old name stays below 1 MiB.
        EXPECT_EQ(fs::file_size(folder.path() / (name + ".damaged")), uintmax_t{200} << 30) << name;
        EXPECT_LT(fs::file_size(folder.path() / name), 1 << 20) << name;
    }
    const std::string log = ReadFile(folder.path() / "zentrox.log").value_or("");
    EXPECT_THAT(log, testing::HasSubstr("PlayerPrefs.txt is not read: it holds 214748364800 bytes"));
    EXPECT_THAT(log, testing::HasSubstr("System.txt is not read"));
}

TEST(SaveRestartTest, AnUnreadableSettingIsKeptAsideOnceAndDropped) {
    const TemporaryFolder folder;
    folder.Write("System.txt", "systemsave : {\"_unlockInfo\": 5} : System.String ; prefsVib : 0 : System.Int32\n");
    // Three starts show that the bad entry is dropped from the file after the first: if it stayed,
    // a later start would set it aside again under a second name.
    for (int start = 0; start < 3; ++start) {
        Launch::In(folder.path(), [] {
            EXPECT_FALSE(Configure::vibEnable()) << "the readable entries stay";
            SaveSouls(Saves().souls() + 1);
        });
    }
    EXPECT_TRUE(fs::exists(folder.path() / "System.txt.damaged"));
    EXPECT_FALSE(fs::exists(folder.path() / "System.txt.damaged2"));
    EXPECT_THAT(ReadFile(folder.path() / "System.txt").value_or(""),
                testing::Not(testing::HasSubstr("{\"_unlockInfo\": 5}")));
}

TEST_F(SaveFilesTest, AnExportOpensWithOpensslAndImportsIntoAnotherSlot) {
    Saves().SetSouls(4321);
    // An entry beside the save data, to show that the export carries the whole slot.
    PlayerPrefs::SetInt("progress", 3);
    const fs::path file = SavedataTransfer::Export().value();

    const BuiltinSettings& settings = *BuiltinSettings::Instance();
    // Derives 48 bytes with PBKDF2 and prints them as 96 hex digits once tr has removed the
    // colons. Digits 1 to 64 are the 32-byte AES key, and 65 to 96 the 16-byte initialisation
    // vector. -a -A reads the file as Base64 on a single line.
    const std::string command = Format(
        "hex=$(openssl kdf -keylen 48 -kdfopt digest:SHA1 -kdfopt iter:1000 -kdfopt pass:{0} -kdfopt salt:{1} PBKDF2 | "
        "tr -d :);"
        "openssl enc -d -aes-256-cbc -a -A -K $(echo $hex | cut -c1-64) -iv $(echo $hex | cut -c65-96) -in {2} -out "
        "{2}.txt",
        settings.cipherPassword, settings.cipherSalt, file.string());
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadFile(file.string() + ".txt"), PlayerPrefs::GetSerialized(0));

    SelectSlot(1);
    SavedataTransfer::Import(SavedataTransfer::TryRead(file).value());
    // Loads slot 1 once more, so the values checked are the imported ones and not those loaded
    // before the import.
    SelectSlot(1);
    EXPECT_EQ(Saves().souls(), 4321);
    EXPECT_EQ(PlayerPrefs::GetInt("progress"), 3);
}

TEST_F(SaveFilesTest, AnImportThatWouldEmptyTheSlotIsRefused) {
    // These texts are encrypted properly, so it is their content that gets them refused: nothing
    // at all, no entry, a number that is none, and JSON cut short.
    for (const std::string line : {"", "no entry", "a : x : System.Int32", "savedata : { : System.String"}) {
        EXPECT_FALSE(SavedataTransfer::Decode(Encryption::EncryptString(line))) << line;
    }
    // A well-formed entry that was not encrypted is refused too.
    EXPECT_FALSE(SavedataTransfer::Decode("savedata : {} : System.String"));
    EXPECT_FALSE(SavedataTransfer::TryRead(dataFolder().path() / "missing.dat"));
}

}  // namespace

}  // namespace zentrox
