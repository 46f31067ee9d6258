/*
 * Keeps the shared preferences in a single table that is loaded on first use. Saving shows the
 * sign after a real write, and a serialized line is parsed in full before it may take the table's
 * place.
 */
#include "framework/prefs/player_prefs_wrapper.h"

#include "engine/core/log.h"
#include "framework/save/save_data_manager.h"

namespace zentrox {

PlayerPrefsHashTable& PlayerPrefsWrapper::table() {
    // The lambda runs once, at the first call, and has to set the file name before it loads.
    static PlayerPrefsHashTable hashTable = [] {
        PlayerPrefsHashTable loaded;
        loaded.fileName = "System.txt";
        loaded.Load();
        Log::Info("PlayerPrefsWrapper:{0}", loaded.isLoaded());
        return loaded;
    }();
    return hashTable;
}

void PlayerPrefsWrapper::Save() {
    if (DoSave() && SaveDataManager::isExists()) {
        SaveDataManager::Instance()->ShowSaving();
    }
}

void PlayerPrefsWrapper::SetString(std::string_view key, std::string text) {
    Log::Info("[PlayerPrefsWrapper]{0}", key);
    PrefsStore::SetString(key, std::move(text));
}

bool PlayerPrefsWrapper::SetSerialized(std::string_view line) {
    ParsedPrefsLine parsed = ParsePrefsLine(line);
    // Stray text is tolerated as long as some entry was read. An empty line passes too, and hands
    // over no entries.
    if (!parsed.error.empty() || (parsed.skippedText && parsed.entries.empty())) {
        Log::Warning("The settings stay as they are, because their replacement is damaged. {0}", parsed.error);
        return false;
    }
    table().Overwrite(std::move(parsed.entries));
    return true;
}

}  // namespace zentrox
