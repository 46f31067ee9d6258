/*
 * Holds the entries in memory and tracks in `_hashTableChanged` whether the file is behind them.
 * Loading cuts the file to one line, deciphers it if asked and parses it; both kinds of flush go
 * the opposite way through `StoredForm`. A background write's outcome enters the flags only in
 * `FinishWrites`, which is why loading, flushing and deleting call it first. A damaged file sets
 * `_owesDamagedCopy`, which blocks every flush until a copy has been kept.
 */
#include "framework/prefs/player_prefs_hash_table.h"

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "framework/prefs/encryption.h"
#include "framework/prefs/file_util.h"

namespace zentrox {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string StoredForm(std::string line, bool encrypt) {
    // `LoadFile` reads up to the first line end, so one inside the line would cut off the entries
    // behind it.
    std::erase(line, '\n');
    return encrypt ? Encryption::EncryptString(line) : line;
}

}  // namespace

std::vector<std::string> PlayerPrefsHashTable::GetAllKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : playerPrefsHashtable) {
        keys.push_back(key);
    }
    return keys;
}

void PlayerPrefsHashTable::ReportWrongType(std::string_view key) {
    Log::Warning("The preference \"{0}\" holds a value of another type", key);
}

void PlayerPrefsHashTable::SetValue(std::string_view key, PrefsValue value) {
    // `try_emplace` leaves an existing value in place for the comparison. `isNew` counts by
    // itself, because a new key's default value may equal the one being stored.
    const auto [entry, isNew] = playerPrefsHashtable.try_emplace(std::string(key));
    _hashTableChanged |= isNew || entry->second != value;
    entry->second = std::move(value);
}

void PlayerPrefsHashTable::DeleteKey(std::string_view key) {
    _hashTableChanged |= playerPrefsHashtable.erase(std::string(key)) > 0;
}

void PlayerPrefsHashTable::DeleteAll() {
    _hashTableChanged |= !playerPrefsHashtable.empty();
    playerPrefsHashtable.clear();
}

void PlayerPrefsHashTable::Overwrite(PrefsEntries entries) {
    playerPrefsHashtable = std::move(entries);
    // Nothing is compared here: even equal entries count as a change.
    _hashTableChanged = true;
}

bool PlayerPrefsHashTable::Load() {
    // Without the wait, the file could be read before the last write has reached it. The flags are
    // reset afterwards, since this call may set them.
    FinishWrites();
    Log::Info("LoadPrefsHash");
    _isLoaded = true;
    _hasFailedWrite = false;
    _owesDamagedCopy = false;

    const std::string line = LoadFile(fileName, encrypt).value_or("");
    ParsedPrefsLine parsed = ParsePrefsLine(line);
    playerPrefsHashtable = std::move(parsed.entries);
    if (!parsed.error.empty()) {
        Log::Warning("{0}: {1}", fileName, parsed.error);
    }

    // An empty table is one line end; a longer file that gives no line is not what was written.
    std::error_code error;
    // The limit of 2 lets "\n" and "\r\n" pass as empty tables. For a missing file `file_size`
    // sets `error`, which is tested after it, so that file does not count as unreadable.
    const bool isUnreadable = line.empty() && std::filesystem::file_size(filePath(), error) > 2 && !error;
    if (isUnreadable || parsed.skippedText || !parsed.error.empty()) {
        KeepDamagedCopy();
    }

    const bool isRead = !line.empty() && parsed.error.empty();
    // Only a complete read clears the mark. After a missing, empty or damaged file, an earlier
    // change still waits to be written.
    _hashTableChanged &= !isRead;
    return isRead;
}

bool PlayerPrefsHashTable::Flush() {
    FinishWrites();
    if (!_hashTableChanged) {
        return false;
    }
    // The permission is asked first, so nothing is written while a copy is owed. A refusal counts
    // as a failed write, and the table stays changed for the next attempt.
    _hasFailedWrite = !MayReplaceFile() || !SaveSerialize(Serialize(), fileName, encrypt);
    _hashTableChanged = _hasFailedWrite;
    return !_hasFailedWrite;
}

std::shared_future<bool> PlayerPrefsHashTable::FlushInBackground() {
    // The captures are evaluated on the calling thread, so later changes to the table or file name
    // do not reach this write. Each write waits for the one before it, and then lets go of it so
    // that finished writes do not pile up in a chain.
    auto write = [earlier = _lastWrite, line = StoredForm(Serialize(), encrypt), name = fileName,
                  mayReplace = MayReplaceFile()]() mutable {
        if (earlier.valid()) {
            std::exchange(earlier, {}).wait();
        }
        return mayReplace && FileUtil::Save(line, name);
    };
    // Cleared before the outcome is known, so that changes made during the write are noticed.
    // `FinishWrites` sets it again after a failure.
    _hashTableChanged = false;
    // The earlier write's result is no longer looked at: this one carries the whole table, so it
    // alone decides.
    return _lastWrite = std::async(std::launch::async, std::move(write));
}

void PlayerPrefsHashTable::FinishWrites() {
    if (_lastWrite.valid()) {
        // Taking the future out makes a second call do nothing, so each result is counted once.
        _hasFailedWrite = !std::exchange(_lastWrite, {}).get();
        _hashTableChanged |= _hasFailedWrite;
    }
}

void PlayerPrefsHashTable::NoteFinishedWrites() {
    // A wait of zero only asks whether the write is over, so this never holds up the caller.
    if (_lastWrite.valid() && _lastWrite.wait_for(0s) == std::future_status::ready) {
        FinishWrites();
    }
}

void PlayerPrefsHashTable::DeleteFile() {
    FinishWrites();
    FileUtil::Delete(fileName);
}

void PlayerPrefsHashTable::ReportDamage(std::string_view key, std::string_view reason) {
    Log::Warning("{0}: \"{1}\" cannot be read: {2}", fileName, key, reason);
    // The copy is made from the file, so it must be kept before a flush writes the table without
    // this entry.
    KeepDamagedCopy();
    // The copy holds it; carried on, it would be reported, and copied, at every start.
    DeleteKey(key);
}

void PlayerPrefsHashTable::KeepDamagedCopy() { _owesDamagedCopy = !FileUtil::KeepDamagedCopy(fileName); }

bool PlayerPrefsHashTable::MayReplaceFile() {
    // Every write tries the owed copy again, so the block lifts by itself once one succeeds.
    if (_owesDamagedCopy) {
        KeepDamagedCopy();
        if (_owesDamagedCopy) {
            Log::Warning("{0} is not replaced, because no copy of what it held could be kept", fileName);
        }
    }
    return !_owesDamagedCopy;
}

std::filesystem::path PlayerPrefsHashTable::GetFilePath(std::string_view name) { return FileUtil::PathOf(name); }

std::optional<std::string> PlayerPrefsHashTable::LoadFile(std::string_view name, bool encrypt) {
    std::optional<std::string> line = FileUtil::Load(name);
    if (!line) {
        Log::Info("{0}is not found", GetFilePath(name).string());
        return std::nullopt;
    }
    // Some editors begin a text with the byte-order mark.
    if (line->starts_with(kByteOrderMark)) {
        line->erase(0, kByteOrderMark.size());
    }
    // Without a line end `find` gives the largest number, and the minimum keeps the whole text.
    // "a=1\r\nb" is cut to "a=1\r" and then loses the "\r".
    line->resize(std::min(line->find('\n'), line->size()));
    if (line->ends_with('\r')) {
        line->pop_back();
    }
    // A line that cannot be deciphered comes back empty, while a missing file gives nothing, so
    // callers can tell them apart. An empty line skips the cipher, which would only log a failure.
    return encrypt && !line->empty() ? Encryption::DecryptString(*line).value_or("") : line;
}

bool PlayerPrefsHashTable::SaveSerialize(std::string line, std::string_view name, bool encrypt) {
    return FileUtil::Save(StoredForm(std::move(line), encrypt), name);
}

}  // namespace zentrox
