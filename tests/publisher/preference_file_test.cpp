/*
 * Takes the preference store through save, unload and reload, and damages its file in several ways
 * to see when the backup steps in. The file is a frame: the tag "SAVEDATA", a CRC-32 of the
 * payload, the payload's length, both four bytes with the lowest first, and then the JSON payload.
 * The backup is kept as Base64 under its own key in the player prefs. Values stay in memory once
 * loaded, so a test must unload the store before a read reaches the file again.
 */
#include "engine/core/files.h"
#include "engine/platform/application.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "publisher/framework_utils.h"
#include "publisher/xplayer_prefs.h"
#include "tests/support/engine_fixture.h"

namespace zentrox::plexcore {
namespace {

class PreferenceFileTest : public EngineTest {
protected:
    static std::filesystem::path file() { return Application::dataFolder() / XPlayerPrefs::SaveFileName; }
    static std::string backupKey() { return std::string(XPlayerPrefs::SaveFileName) + "_bkdata"; }

    /// Writes a store with these start and interval counts, and forgets it, as a later run finds it.
    static void Store(int starts, int interval = 0) {
        XPlayerPrefs::SetInt("APPSTART_TIMES", starts);
        if (interval) {
            XPlayerPrefs::SetInt("inst_interval", interval);
        }
        XPlayerPrefs::Save();
        // Without this the next read would be answered from memory, and damage done to the file
        // would go unnoticed.
        XPlayerPrefs::Unload();
    }

    // WriteFileSafely returns an error, which is false on success.
    static void Overwrite(std::string bytes) { ASSERT_FALSE(WriteFileSafely(file(), bytes)); }
    static std::string Bytes() { return ReadFile(file()).value_or(""); }
};

TEST_F(PreferenceFileTest, EveryKindOfValueComesBackUnderItsKeyInAnyLetterCase) {
    XPlayerPrefs::SetInt("Starts", 6);
    XPlayerPrefs::SetFloat("volume", 0.25f);
    XPlayerPrefs::SetBool("seen", true);
    XPlayerPrefs::SetString("name", "Skerrin 「蟹」");
    XPlayerPrefs::SetVector2("spot", {1, 2});
    XPlayerPrefs::SetVector3("place", {1, 2, 3});
    // Replaces the 6 stored under "Starts", as keys differing only in case are one entry; the pool
    // therefore holds a single integer below, and the read with a default of 42 adds none.
    XPlayerPrefs::SetInt("STARTS", 7);
    XPlayerPrefs::Save();
    XPlayerPrefs::Unload();

    EXPECT_EQ(XPlayerPrefs::GetInt("starts"), 7) << "one entry for both spellings";
    EXPECT_EQ(XPlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_TRUE(XPlayerPrefs::GetBool("seen"));
    EXPECT_EQ(XPlayerPrefs::GetString("name"), "Skerrin 「蟹」");
    EXPECT_EQ(XPlayerPrefs::GetVector2("spot").y, 2);
    EXPECT_EQ(XPlayerPrefs::GetVector3("place").z, 3);
    EXPECT_EQ(XPlayerPrefs::GetInt("never", 42), 42);
    EXPECT_FALSE(XPlayerPrefs::HasKey("never")) << "reading adds nothing";
    EXPECT_EQ(XPlayerPrefs::model().intPool.size(), 1U);
    EXPECT_EQ(Bytes().substr(0, 8), "SAVEDATA");
}

TEST_F(PreferenceFileTest, OneChangedByteFallsBackToTheBackupAndTheNextSaveRepairsTheFile) {
    Store(5);
    std::string bytes = Bytes();
    // The third byte from the end lies in the payload, behind the 16-byte header, so one flipped
    // bit breaks the checksum and leaves the frame's shape intact.
    bytes[bytes.size() - 3] ^= 0x01;
    Overwrite(bytes);

    EXPECT_EQ(XPlayerPrefs::GetInt("APPSTART_TIMES"), 5) << "the backup's value";
    EXPECT_EQ(CountLogged("is damaged; reading its backup"), 1);
    // Reading the backup has to mark the store for writing; otherwise the damaged file would stay
    // and each later run would depend on the backup.
    XPlayerPrefs::Save();
    EXPECT_NE(Bytes(), bytes) << "rewritten although nothing was set";
    XPlayerPrefs::Unload();
    EXPECT_EQ(XPlayerPrefs::GetInt("APPSTART_TIMES"), 5);
    // Still 1, so the second load found a good file and did not turn to the backup again.
    EXPECT_EQ(CountLogged("is damaged"), 1);
}

TEST_F(PreferenceFileTest, AFrameThatLiesAboutItsLengthIsDamaged) {
    Store(5);
    const std::string good = Bytes();
    // The first is the largest signed value, the second is -1 when read as signed and wraps round
    // when the header's size is added in 32 bits, and the third is too long by just the 16 header
    // bytes.
    for (const uint32_t length : {0x7FFFFFFFu, 0xFFFFFFFFu, static_cast<uint32_t>(good.size())}) {
        std::string bytes = good;
        for (int index = 0; index < 4; ++index) {
            // The length starts at byte 12, after eight bytes of tag and four of checksum.
            bytes[12 + index] = static_cast<char>((length >> (8 * index)) & 0xFF);
        }
        Overwrite(bytes);
        XPlayerPrefs::Unload();
        EXPECT_EQ(XPlayerPrefs::GetInt("APPSTART_TIMES"), 5) << length;
    }
    EXPECT_EQ(CountLogged("is damaged; reading its backup"), 3);
}

TEST_F(PreferenceFileTest, AWholeFrameWithACountBeyond32BitsIsDamaged) {
    Store(5);
    // The count is 2^32 + 5, which cut to 32 bits gives the same 5 as the backup. The logged line
    // at the end is therefore what shows that the frame was refused.
    const std::string payload = R"({"intPool": {"APPSTART_TIMES": {"Key": "APPSTART_TIMES", "Value": 4294967301}}})";
    std::string bytes = "SAVEDATA";
    // Checksum and length are both right for this payload, so the frame itself passes and only the
    // value inside can be at fault.
    for (const uint32_t field : {FrameworkUtils::Crc32(payload), static_cast<uint32_t>(payload.size())}) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes += static_cast<char>((field >> shift) & 0xFF);
        }
    }
    Overwrite(bytes + payload);
    EXPECT_EQ(XPlayerPrefs::GetInt("APPSTART_TIMES"), 5) << "the backup's value, not the count cut to 32 bits";
    EXPECT_EQ(CountLogged("is damaged; reading its backup"), 1);
}

TEST_F(PreferenceFileTest, WithNeitherFileNorBackupTheStoreStartsAfreshWithAWarning) {
    Store(5);
    Overwrite("SAVEDATA");
    // The backup decodes from Base64 but holds no valid frame, so the second source fails as well.
    PlayerPrefsWrapper::SetString(backupKey(), FrameworkUtils::EncodeBase64("SAVEDATA and then nothing good"));
    EXPECT_EQ(XPlayerPrefs::GetInt("APPSTART_TIMES"), 0);
    EXPECT_EQ(CountLogged("missing or damaged; the store starts afresh"), 1);

    Store(3);
    std::filesystem::remove(file());
    EXPECT_EQ(XPlayerPrefs::GetInt("APPSTART_TIMES"), 0) << "without a file the backup is not read";
    // The count has not risen: a missing file is an ordinary first run and starts empty without a
    // warning.
    EXPECT_EQ(CountLogged("starts afresh"), 1);
}

TEST_F(PreferenceFileTest, ASaveOfTheSameTextWritesNothingAndAFailedOneIsTriedAgain) {
    XPlayerPrefs::SetInt("APPSTART_TIMES", 5);
    XPlayerPrefs::Save();
    // With the file gone a skipped write becomes visible, since a real one would bring it back.
    std::filesystem::remove(file());
    XPlayerPrefs::SetInt("APPSTART_TIMES", 5);
    // Setting an equal value still marks the store as changed; it is Save that compares the text
    // and skips the disk, and it logs success all the same.
    EXPECT_TRUE(XPlayerPrefs::model().isChanged);
    XPlayerPrefs::Save();
    EXPECT_FALSE(std::filesystem::exists(file())) << "the same text as last written";
    EXPECT_EQ(CountLogged("XPlayerPref Data saved."), 2);

    // A folder where the file belongs makes the write fail.
    std::filesystem::create_directory(file());
    // The value must differ from the last one written, or Save would skip the write and never meet
    // the folder in its way.
    XPlayerPrefs::SetInt("APPSTART_TIMES", 6);
    XPlayerPrefs::Save();
    EXPECT_TRUE(XPlayerPrefs::model().isChanged);
    EXPECT_EQ(CountLogged("XPlayerPref Data saved."), 2);
    std::filesystem::remove(file());
    // Nothing is set in between: the change mark left by the failed save is what makes this one
    // write.
    XPlayerPrefs::Save();
    EXPECT_EQ(CountLogged("XPlayerPref Data saved."), 3);
    XPlayerPrefs::Unload();
    EXPECT_EQ(XPlayerPrefs::GetInt("APPSTART_TIMES"), 6) << "the retry wrote the file";
}

}  // namespace
}  // namespace zentrox::plexcore
