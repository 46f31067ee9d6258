/*
 * Ties one hash table to the selected save slot. The slot's number and the save times are kept
 * through `PlayerPrefsWrapper`, apart from the slot files, so they can be read without loading a
 * slot. `Reload` has to come first, as both ways of flushing do nothing while the index is -1.
 * Functions that look at, replace or remove a slot's file first wait for background writes, so
 * that they meet the last saved state.
 */
#include "framework/prefs/player_prefs.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "framework/prefs/file_util.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "framework/save/date.h"

namespace zentrox {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view LOG_LABEL = "[ZoriPlayerPrefs]";
constexpr std::string_view BASE_FILENAME = "PlayerPrefs";
constexpr std::string_view PREV_KEY = "PREV_SELECTED_PREFS";
constexpr std::string_view LAST_SAVED_TIME = "LastSaveTime";

// Slot 0 carries its number here, unlike in its file name: "LastSaveTime0" goes with
// "PlayerPrefs.txt".
std::string SaveTimeKey(int index) { return Format("{0}{1}", LAST_SAVED_TIME, index); }

}  // namespace

PlayerPrefsHashTable& PlayerPrefs::table() {
    static PlayerPrefsHashTable prefsHashTable;
    return prefsHashTable;
}

int PlayerPrefs::prevIndex() {
    // Before the first reload the fallback is -1, which the clamp turns into slot 0; a stored 7
    // would become 3.
    return std::clamp(PlayerPrefsWrapper::GetInt(PREV_KEY, _saveDataIndex), 0, kSlotCount - 1);
}

std::string PlayerPrefs::GetFileName(int index) {
    return Format(index > 0 ? "{0}{1}.txt" : "{0}.txt", BASE_FILENAME, index);
}

std::filesystem::path PlayerPrefs::GetFilePath(int index) { return FileUtil::PathOf(GetFileName(index)); }

bool PlayerPrefs::IsExist(int index) {
    // A slot's first save may still be on its way to the disk.
    table().FinishWrites();
    std::error_code error;
    return std::filesystem::exists(GetFilePath(index), error);
}

bool PlayerPrefs::AnySavedataExists() {
    for (int index = 0; index < kSlotCount; ++index) {
        if (IsExist(index)) {
            return true;
        }
    }
    return false;
}

std::string PlayerPrefs::LastWriteTime(int index) { return PlayerPrefsWrapper::GetString(SaveTimeKey(index)); }

void PlayerPrefs::Reload(int index, bool force) {
    if (index == _saveDataIndex && !force) {
        Log::Info("{0}reload:aborted:{1}", LOG_LABEL, index);
        return;
    }
    // Must run before the index and the file name change: a failed write is tried again here, and
    // has to reach the old slot's file and time stamp.
    FinishWrites();
    Log::Info("{0}reload:{1}", LOG_LABEL, index);
    PlayerPrefsWrapper::SetInt(PREV_KEY, index);
    _saveDataIndex = index;

    // Clearing a filled table marks it as changed, and the load lifts the mark only if it reads
    // the file. After a switch to an empty slot, the next flush therefore creates its file.
    table().DeleteAll();
    table().fileName = fileName();
    const bool exists = table().Load();
    // The action is taken out before it runs, so it can set another one for the following reload.
    if (const auto action = std::exchange(reloadAction, {})) {
        action(exists, exists);
    }
}

void PlayerPrefs::Delete(int index) {
    // A write still under way would otherwise bring the file back after its removal.
    FinishWrites();
    if (FileUtil::Delete(GetFileName(index))) {
        PlayerPrefsWrapper::DeleteKey(SaveTimeKey(index));
    }
    if (index == _saveDataIndex) {
        DeleteAll();
    }
}

void PlayerPrefs::StampSaveTime() {
    const Date now = Date::Current();
    PlayerPrefsWrapper::SetString(SaveTimeKey(_saveDataIndex), Format("{0:0000}/{1:00}/{2:00} {3:00}:{4:00}", now.year,
                                                                      now.month, now.day, now.hour, now.min));
}

bool PlayerPrefs::Flush() {
    // Until a slot has been read there is no file that the table stands for.
    if (_saveDataIndex < 0 || !table().Flush()) {
        return false;
    }
    StampSaveTime();
    return true;
}

Routine PlayerPrefs::FlushASync(std::function<void()> onStart, std::function<void()> onFinished, float waitTime) {
    // Picks up a background write that has failed meanwhile: it marks the table as changed again,
    // and this call then repeats it.
    table().NoteFinishedWrites();
    if (_saveDataIndex < 0 || !table().hashTableChanged()) {
        co_return;
    }
    if (onStart) {
        onStart();
    }
    // Done before the first wait, while the index still names the slot being written; a reload may
    // change it later.
    StampSaveTime();
    const std::shared_future<bool> write = table().FlushInBackground();

    // The virtual clock would race ahead of the disk by a different count of frames in every run.
    if (Application::isHeadless()) {
        // Blocking after exactly one frame keeps the frame count the same in every run; the
        // condition below is then already met.
        co_await NextFrame{};
        write.wait();
    }
    co_await Until([write] { return write.wait_for(0s) == std::future_status::ready; });
    co_await RealSeconds(waitTime);
    if (onFinished) {
        onFinished();
    }
}

void PlayerPrefs::FinishWrites() {
    // The table's own function only collects the result. The retry belongs here because `Flush`
    // also stamps the time.
    table().FinishWrites();
    if (table().hasFailedWrite()) {
        Flush();
    }
}

std::optional<std::string> PlayerPrefs::GetSerialized(int index) {
    FinishWrites();
    return PlayerPrefsHashTable::LoadFile(GetFileName(index), table().encrypt);
}

bool PlayerPrefs::SaveSerialized(int index, std::string line) {
    FinishWrites();
    // If this is the selected slot, the table still holds the old entries; only a forced reload
    // takes in the new line.
    return PlayerPrefsHashTable::SaveSerialize(std::move(line), GetFileName(index), table().encrypt);
}

}  // namespace zentrox
