/*
 * Checks how the preference tables are written as text, read back and protected from damage.
 * PrefsTest works on one table with its own file name, while the later tests go through the static
 * PlayerPrefs slots and PlayerPrefsWrapper. Changes stay in memory until a flush or save, so most
 * tests alternate between changing a table and reading the file itself.
 */
#include "engine/core/files.h"
#include "framework/prefs/encryption.h"
#include "framework/prefs/player_prefs.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

class PrefsTest : public EngineTest {
protected:
    // The name has to be set before the first Load or Flush, as both work on this file.
    PrefsTest() { table.fileName = "table.txt"; }

    std::optional<std::string> FileText(const std::string& name) { return ReadFile(dataFolder().path() / name); }
    void Start(Routine routine) { SceneObject::Create("Runner")->transform().StartRoutine(std::move(routine)); }

    PlayerPrefsHashTable table;
};

TEST_F(PrefsTest, EveryTypeAndAwkwardTextSurvivesTheFile) {
    // The texts contain the format's own separators and backslashes, so they survive only if they
    // are escaped on writing and unescaped on reading.
    const PrefsEntries entries = {
        {"json", R"({"a":"x ; y : z"})"},
        {"back\\:slash ; ", "\\; \\"},
        {"empty", ""},
        {"int", -7},
        {"wide", UINT64_MAX},
        {"flag", true},
        {"float", 0.4f},
        {"flat", Vector2{1, 2.5f}},
        {"deep", Vector3{1, 2.5f, 0}},
        {"language", "한국어"},
    };
    table.Overwrite(entries);
    ASSERT_TRUE(table.Flush());
    // Empties the memory but not the file, so the comparison below can only succeed with what Load
    // read.
    table.DeleteAll();
    EXPECT_TRUE(table.Load());
    EXPECT_TRUE(table.hashTable() == entries) << table.Serialize();

    EXPECT_EQ(FormatPrefsLine({{"t", "10:30;x"}, {"v", Vector3{1, 2.5f, 0}}, {"w", 0.4f}, {"x", true}}),
              R"(t : 10\:30\;x : System.String ; v : (1.0, 2.5, 0.0) : OstrelEngine.Vector3 ; )"
              "w : 0.4 : System.Single ; x : True : System.Boolean");
}

TEST_F(PrefsTest, WritesOnlyAfterARealChange) {
    // Reading with a default stores nothing, so there is nothing to flush. GetValueAdd stores its
    // default and thus causes a write.
    EXPECT_EQ(table.GetValue("absent", 0), 0);
    EXPECT_FALSE(table.Flush());
    EXPECT_EQ(table.GetValueAdd("count", 5), 5);
    EXPECT_TRUE(table.Flush());

    table.SetValue("count", 5);
    table.DeleteKey("absent");
    EXPECT_FALSE(table.Flush());
    table.SetValue("count", "5\n");
    EXPECT_TRUE(table.Flush());
    // The line break inside the value is dropped; the one at the end of the file is added by the
    // flush.
    EXPECT_EQ(FileText("table.txt"), "count : 5 : System.String\n");

    EXPECT_EQ(table.GetValueAdd("count", 9), 9) << "a value of another type reads as the default";
    EXPECT_EQ(CountLogged("another type"), 1);
    // In spite of its name GetValueAdd does not replace a value of another type, so the stored
    // text "5" is kept.
    EXPECT_FALSE(table.hashTableChanged());
}

TEST_F(PrefsTest, ADamagedFileGivesWhatPrecedesTheDamageAndIsKept) {
    // An entry without a type is left out and Load still succeeds. The others make it fail and
    // stop there: the sound "c" after the unknown type is not read either. 99999999999 is beyond
    // the 32-bit maximum of 2147483647, and a repeated key keeps its first value.
    const std::pair<std::string, bool> kTails[] = {
        {"b : 2", true},
        {"b : 2 : System.Decimal ; c : 3 : System.Int32", false},
        {"b : 2x : System.Int32", false},
        {"b : 99999999999 : System.Int32", false},
        {"b : maybe : System.Boolean", false},
        {"b : inf : System.Single", false},
        {"b : (1.0, nan) : OstrelEngine.Vector2", false},
        {"b : (1.0, 2.0) : OstrelEngine.Vector3", false},
        {"a : 2 : System.Int32", false},
    };
    for (int number = 1; const auto& [tail, loads] : kTails) {
        const std::string text = "a : 1 : System.Int32 ; " + tail;
        dataFolder().Write("table.txt", text);
        EXPECT_EQ(table.Load(), loads) << tail;
        // Loading the same damaged text again must not make another copy, or the numbers expected
        // below would run ahead.
        table.Load();
        EXPECT_EQ(table.Serialize(), "a : 1 : System.Int32") << tail;
        // The first copy has no number and the next ones count from 2, so no earlier copy is
        // overwritten.
        EXPECT_EQ(FileText(number == 1 ? "table.txt.damaged" : Format("table.txt.damaged{0}", number)), text);
        ++number;
    }
}

TEST_F(PrefsTest, AnEntryThatAReaderRefusesIsKeptAsideAndDropped) {
    table.Overwrite({{"bad", "{"}, {"good", 1}});
    table.ReportDamage("bad", "no JSON");
    // The bad entry was only in memory. Dropping it still counts as a change, so the flush writes.
    EXPECT_TRUE(table.Flush()) << "with no file there is nothing to keep";
    EXPECT_EQ(FileText("table.txt"), "good : 1 : System.Int32\n");

    table.SetValue("bad", "{");
    ASSERT_TRUE(table.Flush());
    // Now the file holds the bad entry, so the whole file is copied aside before the entry goes.
    table.ReportDamage("bad", "no JSON");
    EXPECT_TRUE(table.Flush());
    EXPECT_EQ(FileText("table.txt.damaged"), "bad : { : System.String ; good : 1 : System.Int32\n");
    EXPECT_EQ(FileText("table.txt"), "good : 1 : System.Int32\n");
}

TEST_F(PrefsTest, ABackgroundWriteKeepsItsSlotAndContents) {
    EXPECT_FALSE(PlayerPrefs::AnySavedataExists());
    int finished = 0;
    for (int slot = 0; slot < PlayerPrefs::kSlotCount; ++slot) {
        PlayerPrefs::Reload(slot, false);
        // Each reload starts from the slot's own data; the -1 set for the slot before must not
        // carry over.
        EXPECT_FALSE(PlayerPrefs::HasKey("slot"));
        PlayerPrefs::SetInt("slot", slot);
        Start(PlayerPrefs::FlushASync({}, [&finished] { ++finished; }, 1));
        // Set while the write is still waiting, so the file shows the slot number only if the
        // contents were captured when the flush was requested.
        PlayerPrefs::SetInt("slot", -1);
    }
    // Deletes slot 3 before its delayed write is due. Its callback still runs, which is why every
    // slot is counted as finished.
    PlayerPrefs::Delete(3);
    RunSeconds(1.1f);

    EXPECT_EQ(finished, PlayerPrefs::kSlotCount);
    EXPECT_EQ(FileText("PlayerPrefs.txt"), "slot : 0 : System.Int32\n");
    EXPECT_EQ(PlayerPrefs::GetSerialized(2), "slot : 2 : System.Int32");
    EXPECT_THAT(PlayerPrefs::LastWriteTime(2), testing::MatchesRegex("[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}"));
    EXPECT_FALSE(PlayerPrefs::IsExist(3)) << "the write must not come after the deletion";
    EXPECT_EQ(PlayerPrefs::LastWriteTime(3), "");

    for (const int slot : {0, 1, 2}) {
        PlayerPrefs::Delete(slot);
    }
    EXPECT_FALSE(PlayerPrefs::AnySavedataExists());
    EXPECT_TRUE(PlayerPrefs::SaveSerialized(3, "slot : 3 : System.Int32"));
    EXPECT_TRUE(PlayerPrefs::AnySavedataExists());
}

TEST_F(PrefsTest, ADownloadedTableIsSavedUnlessItIsDamaged) {
    PlayerPrefsWrapper::SetString("token", "secret");
    // Storing a value must not print it in the log.
    EXPECT_EQ(CountLogged("secret"), 0);
    // The first entry is sound, but one damaged entry refuses the whole table and leaves the
    // current one in place.
    EXPECT_FALSE(PlayerPrefsWrapper::SetSerialized("a : 1 : System.Int32 ; b : ? : System.Int32"));
    EXPECT_FALSE(PlayerPrefsWrapper::SetSerialized("<html>"));
    EXPECT_TRUE(PlayerPrefsWrapper::HasKey("token"));

    PlayerPrefsWrapper::Save();
    EXPECT_TRUE(PlayerPrefsWrapper::SetSerialized("a : 1 : System.Int32"));
    PlayerPrefsWrapper::Save();
    // The new table replaces the old one instead of merging with it, so the token saved before is
    // gone from the file.
    EXPECT_EQ(FileText("System.txt"), "a : 1 : System.Int32\n");
}

TEST_F(PrefsTest, TheCipherUndoesItselfAndRefusesOtherText) {
    for (const std::string text : {"", "sixteen letters!", "a text of more than thirty-two letters", "セーブ"}) {
        // Line breaks after the encrypted text are tolerated.
        EXPECT_EQ(Encryption::DecryptString(Encryption::EncryptString(text) + "\r\n"), text);
    }
    // The last two texts are well-formed base64, so correct encoding alone is not enough to be
    // accepted.
    for (const std::string text : {"", "=", "not base64!", "QUJD", "AAAAAAAAAAAAAAAAAAAAAA=="}) {
        EXPECT_EQ(Encryption::DecryptString(text), std::nullopt) << text;
    }
}

}  // namespace

}  // namespace zentrox
