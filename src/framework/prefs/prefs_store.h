#pragma once

#include "framework/prefs/player_prefs_hash_table.h"

namespace zentrox {

/// The typed reads and writes of a store that owns one table, `Store::table()`. A read that is given a default stores
/// it when the key is absent. Nothing reaches the disk until the store is saved.
template <class Store>
class PrefsStore {
public:
    static bool HasKey(std::string_view key) { return Store::table().HasKey(key); }
    static bool IsEmpty() { return Store::table().hashTable().empty(); }
    /// The last write that is over did not reach the disk.
    static bool lastWriteFailed() {
        Store::table().NoteFinishedWrites();
        return Store::table().hasFailedWrite();
    }

    /// A value of any type reads as its text.
    static std::string GetString(std::string_view key) { return GetValue<std::string>(key, ""); }
    static int GetInt(std::string_view key) { return GetValue(key, 0); }
    static float GetFloat(std::string_view key) { return GetValue(key, 0.0f); }
    static bool GetBool(std::string_view key) { return GetValue(key, false); }

    static std::string GetString(std::string_view key, std::string fallback) {
        return Store::table().GetValueAdd(key, std::move(fallback));
    }
    static int GetInt(std::string_view key, int fallback) { return Store::table().GetValueAdd(key, fallback); }
    static float GetFloat(std::string_view key, float fallback) { return Store::table().GetValueAdd(key, fallback); }
    static bool GetBool(std::string_view key, bool fallback) { return Store::table().GetValueAdd(key, fallback); }

    /// This one never stores its default.
    template <class T>
    static T GetValue(std::string_view key, T fallback) {
        return Store::table().GetValue(key, std::move(fallback));
    }

    static void SetString(std::string_view key, std::string text) { SetValue(key, std::move(text)); }
    static void SetInt(std::string_view key, int value) { SetValue(key, value); }
    static void SetFloat(std::string_view key, float value) { SetValue(key, value); }
    static void SetBool(std::string_view key, bool value) { SetValue(key, value); }
    static void SetVector2(std::string_view key, Vector2 value) { SetValue(key, value); }
    static void SetVector3(std::string_view key, Vector3 value) { SetValue(key, value); }
    static void SetValue(std::string_view key, PrefsValue value) { Store::table().SetValue(key, std::move(value)); }

    static void DeleteKey(std::string_view key) { Store::table().DeleteKey(key); }
    static void DeleteAll() { Store::table().DeleteAll(); }

    /// For a reader that cannot make sense of an entry: logs that, keeps a copy of the file before it is replaced, and
    /// drops the entry.
    static void ReportDamage(std::string_view key, std::string_view reason) {
        Store::table().ReportDamage(key, reason);
    }
};

}  // namespace zentrox
