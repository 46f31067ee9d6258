#pragma once

#include <filesystem>
#include <future>

#include "framework/prefs/prefs_line.h"

namespace zentrox {

/// A table of typed values that is read from one file of the data folder as a whole, and written back as a whole.
///
/// It belongs to the main thread: a write in the background works on a copy of the line.
class PlayerPrefsHashTable {
public:
    const PrefsEntries& hashTable() const { return playerPrefsHashtable; }
    /// The table differs from its file, as far as is known: see `FinishWrites`.
    bool hashTableChanged() const { return _hashTableChanged; }
    /// The last write that is known to be over did not reach the disk.
    bool hasFailedWrite() const { return _hasFailedWrite; }
    /// A load has been tried.
    bool isLoaded() const { return _isLoaded; }

    bool HasKey(std::string_view key) const { return playerPrefsHashtable.contains(key); }
    std::vector<std::string> GetAllKeys() const;

    /// The value, or `fallback` when the key is absent. A value of another type is logged and counts as absent.
    template <class T>
    T GetValue(std::string_view key, T fallback) const {
        const auto entry = playerPrefsHashtable.find(key);
        if (entry == playerPrefsHashtable.end()) {
            return fallback;
        }
        if constexpr (std::same_as<T, std::string>) {
            return FormatPrefsValue(entry->second);
        } else if (const T* value = std::get_if<T>(&entry->second)) {
            return *value;
        } else {
            ReportWrongType(key);
            return fallback;
        }
    }

    /// As `GetValue`, but an absent key is stored with `fallback`.
    template <class T>
    T GetValueAdd(std::string_view key, T fallback) {
        if (!HasKey(key)) {
            SetValue(key, fallback);
        }
        return GetValue(key, std::move(fallback));
    }

    /// Storing what is already there is no change.
    void SetValue(std::string_view key, PrefsValue value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    void Overwrite(PrefsEntries entries);

    std::string Serialize() const { return FormatPrefsLine(playerPrefsHashtable); }

    /// Replaces the entries by the file's. False when it is missing, empty or damaged; of a damaged file the entries
    /// before the damage are read, and a copy is kept beside it.
    bool Load();
    /// Writes the file if the table has changed. False when nothing was written; a failure leaves the table changed.
    bool Flush();
    /// Writes the table, as it is now, on another thread. Writes reach the disk in the order of the calls.
    std::shared_future<bool> FlushInBackground();
    /// Waits for the writes in the background. If the last one failed, the table counts as changed again.
    void FinishWrites();
    /// The same, but only if they are already over.
    void NoteFinishedWrites();
    void DeleteFile();
    /// Logs that an entry cannot be read, keeps a copy of the file, and drops the entry.
    void ReportDamage(std::string_view key, std::string_view reason);

    std::filesystem::path filePath() const { return GetFilePath(fileName); }
    static std::filesystem::path GetFilePath(std::string_view name);
    /// The first line of a file; nothing when the file is missing or cannot be read.
    static std::optional<std::string> LoadFile(std::string_view name, bool encrypt);
    /// Replaces a file by one line, or logs why it could not.
    static bool SaveSerialize(std::string line, std::string_view name, bool encrypt);

    std::string fileName;
    bool encrypt = false;

private:
    static void ReportWrongType(std::string_view key);
    void KeepDamagedCopy();
    /// A file that was not understood is only replaced once a copy of it has been kept.
    bool MayReplaceFile();

    PrefsEntries playerPrefsHashtable;
    std::shared_future<bool> _lastWrite;
    bool _hashTableChanged = false;
    bool _hasFailedWrite = false;
    bool _isLoaded = false;
    bool _owesDamagedCopy = false;
};

}  // namespace zentrox
