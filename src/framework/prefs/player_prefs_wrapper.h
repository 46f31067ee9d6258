#pragma once

#include "framework/prefs/prefs_store.h"

namespace zentrox {

/// The table that all save slots share: settings, the language, the versus set-up and the account's state. It is
/// loaded on first use.
class PlayerPrefsWrapper : public PrefsStore<PlayerPrefsWrapper> {
public:
    static bool isReady() { return table().isLoaded(); }
    static void Load() { table().Load(); }
    /// Writes the file if anything has changed, and then shows the saving sign.
    static void Save();
    /// The write alone. True when it took place.
    static bool DoSave() { return table().Flush(); }

    /// Logs the key, and never the text.
    static void SetString(std::string_view key, std::string text);

    static std::string GetSerialized() { return table().Serialize(); }
    /// Replaces the table by a line's entries, to be written by the next `Save`. A damaged line changes nothing.
    static bool SetSerialized(std::string_view line);

private:
    friend PrefsStore;

    static PlayerPrefsHashTable& table();
};

}  // namespace zentrox
