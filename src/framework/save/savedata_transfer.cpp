/*
 * Carries one save slot between installations as an encrypted line of prefs entries. Export brings
 * the prefs up to date, then serializes, encrypts and writes them. The way back has two steps:
 * TryRead or Decode decrypts and checks the text, and Import replaces the slot, so a file that
 * fails the check changes nothing.
 */
#include "framework/save/savedata_transfer.h"

#include "engine/core/files.h"
#include "framework/prefs/encryption.h"
#include "framework/prefs/file_util.h"
#include "framework/prefs/player_prefs.h"
#include "framework/save/save_data_manager.h"

namespace zentrox::SavedataTransfer {
namespace {

constexpr std::string_view kFileName = "exported_savedata.dat";

/// Throws a `DataError` for anything that would cost the player the slot that it replaces.
PrefsEntries ReadSlot(std::string_view line) {
    ParsedPrefsLine parsed = ParsePrefsLine(line);
    if (!parsed.error.empty()) {
        throw DataError(parsed.error);
    }
    if (parsed.entries.empty()) {
        throw DataError("it holds no entry");
    }
    if (const auto save = parsed.entries.find(SaveDataManager::savedataName); save != parsed.entries.end()) {
        // The parsed save is dropped: the call is made for the error it throws, which Decode turns
        // into an empty answer. A line without a save entry passes.
        Savedata::FromJson(FormatPrefsValue(save->second));
    }
    return std::move(parsed.entries);
}

}  // namespace

std::filesystem::path ExportPath() { return FileUtil::PathOf(kFileName); }

std::optional<std::filesystem::path> Export() {
    // Serialize reads the prefs, so the running game must be stored there first.
    SaveDataManager::Instance()->Save();
    if (!FileUtil::Save(Encryption::EncryptString(PlayerPrefs::Serialize()), kFileName)) {
        return std::nullopt;
    }
    Log::Info("Export:{0}", FileUtil::PathOf(kFileName).string());
    return FileUtil::PathOf(kFileName);
}

std::optional<PrefsEntries> Decode(std::string_view text) {
    try {
        const std::optional<std::string> line = Encryption::DecryptString(text);
        return line ? std::optional(ReadSlot(*line)) : std::nullopt;
    } catch (const DataError& error) {
        Log::Warning("The file cannot be imported: {0}", error.what());
        return std::nullopt;
    }
}

std::optional<PrefsEntries> TryRead(const std::filesystem::path& path) {
    const std::optional<std::string> text = ReadFile(path, FileUtil::kLargestFile);
    if (!text) {
        return std::nullopt;
    }
    Log::Info("TryImport:{0}", path.string());
    return Decode(*text);
}

void Import(PrefsEntries entries) {
    PlayerPrefs::Overwrite(std::move(entries));
    PlayerPrefs::Flush();
    // The manager reads the slot anew, or else its working save would still be the replaced one.
    SaveDataManager::Instance()->Load();
}

}  // namespace zentrox::SavedataTransfer
