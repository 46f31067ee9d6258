#pragma once

#include <functional>

#include "engine/scene/routine.h"
#include "framework/prefs/prefs_store.h"

namespace zentrox {

/// The table of the selected save slot: all that belongs to one playthrough. Each of the four slots is a file.
class PlayerPrefs : public PrefsStore<PlayerPrefs> {
public:
    static constexpr int kSlotCount = 4;

    /// The selected slot; -1 until the first reload.
    static int saveDataIndex() { return _saveDataIndex; }
    /// The slot that was selected last, in this run or the one before.
    static int prevIndex();

    static std::string GetFileName(int index);
    static std::string fileName() { return GetFileName(_saveDataIndex); }
    static std::filesystem::path GetFilePath(int index);
    static bool IsExist(int index = _saveDataIndex);
    static bool AnySavedataExists();
    /// The local time of the slot's last save, as "yyyy/MM/dd HH:mm"; empty when it has none.
    static std::string LastWriteTime(int index);

    /// Selects a slot and reads its file, dropping unsaved changes. Without `force` the selected slot is left alone.
    static void Reload(int index, bool force);
    static void Reload() { Reload(prevIndex(), false); }
    static void ReloadForce() { Reload(prevIndex(), true); }
    /// Removes a slot's file and, if it is the selected one, its entries.
    static void Delete(int index);
    static void Clear() { DeleteAll(); }
    static void Overwrite(PrefsEntries entries) { table().Overwrite(std::move(entries)); }

    /// Writes the slot's file if anything has changed. True when a write took place.
    static bool Flush();
    /// The same on another thread, with the slot and its contents as they are when the routine starts. `onFinished`
    /// runs `waitTime` real seconds after the write, even a failed one. With nothing to write, neither callback runs.
    static Routine FlushASync(std::function<void()> onStart, std::function<void()> onFinished, float waitTime);
    /// Waits for the writes on other threads, and tries once more if the last of them failed.
    static void FinishWrites();

    static std::string Serialize() { return table().Serialize(); }
    /// These two go to a slot's file, and leave the loaded table alone.
    static std::optional<std::string> GetSerialized(int index);
    static bool SaveSerialized(int index, std::string line);

    /// Runs once after the next reload; it is told whether the slot held anything.
    static inline std::function<void(bool exists, bool started)> reloadAction;

private:
    friend PrefsStore;

    static PlayerPrefsHashTable& table();
    static void StampSaveTime();

    static inline int _saveDataIndex = -1;
};

}  // namespace zentrox
