#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/math/vector.h"
#include "publisher/singletons.h"

namespace zentrox::plexcore {

/// Orders keys as the store compares them: ordinally, ignoring letter case.
struct CaseBlindLess {
    bool operator()(const std::string& left, const std::string& right) const;
};

/// The layer's own typed values, framed in one file with a checksum, and copied into the game's settings as a backup.
class XPlayerPrefsSaveModel {
public:
    template <class T>
    struct Entry {
        std::string Key;
        T Value{};
    };
    template <class T>
    using Pool = std::map<std::string, Entry<T>, CaseBlindLess>;

    static constexpr std::string_view BK_SUFFIX = "_bkdata";
    static constexpr int kHeaderSize = 16;
    /// Larger payloads are not the store's.
    static constexpr int32_t kMaxPayload = 4 << 20;

    /// Fills the tables from the file in the folder, or from the backup when the file is damaged.
    void Load(const std::filesystem::path& folder, const std::string& name);
    /// Writes the file and the backup when anything changed; `done` runs once the store is on disk.
    void Save(const std::filesystem::path& folder, const std::string& name, const std::function<void()>& done);

    /// The framed bytes of the tables: tags, CRC-32, length and the JSON text.
    std::string Frame() const;
    /// The tables of framed bytes; empty when the frame or its checksum is wrong.
    static std::optional<XPlayerPrefsSaveModel> Unframe(std::string_view bytes);

    std::string ToJson() const;
    void FromJson(std::string_view text);

    Pool<std::string> strPool;
    Pool<float> floatPool;
    Pool<int32_t> intPool;
    Pool<bool> boolPool;
    Pool<Vector2> vector2Pool;
    Pool<Vector3> vector3Pool;
    /// Calls `visit` with the name that the file gives each table and the table, in the file's order.
    template <class Self, class F>
    static void ForEachPool(Self& self, F&& visit) {
        visit("strPool", self.strPool);
        visit("floatPool", self.floatPool);
        visit("intPool", self.intPool);
        visit("boolPool", self.boolPool);
        visit("vector2Pool", self.vector2Pool);
        visit("vector3Pool", self.vector3Pool);
    }

    bool isLoaded = false;
    bool isChanged = false;
    uint32_t lastCrc = 0;
    bool inFSWrite = false;

private:
    void ReadBackup(const std::string& name);
    void TakeTables(XPlayerPrefsSaveModel&& other);

    std::filesystem::path savePath;
    std::string saveName;
    std::string chunkdata;
};

/// The store of typed values that the layer keeps for itself.
class XPlayerPrefs {
public:
    static constexpr std::string_view SaveFileName = "xplayerprefs.sav";

    static void Init() { EnsureLoaded(); }
    static bool isLoaded() { return _isLoaded; }

    static void SetInt(const std::string& key, int32_t value) { TrySetInt(key, value); }
    static bool TrySetInt(const std::string& key, int32_t value) { return TrySet(model().intPool, key, value); }
    static int32_t GetInt(const std::string& key, int32_t fallback = 0) { return Get(model().intPool, key, fallback); }
    static void SetFloat(const std::string& key, float value) { TrySetFloat(key, value); }
    static bool TrySetFloat(const std::string& key, float value) { return TrySet(model().floatPool, key, value); }
    static float GetFloat(const std::string& key, float fallback = 0) { return Get(model().floatPool, key, fallback); }
    static void SetBool(const std::string& key, bool value) { TrySetBool(key, value); }
    static bool TrySetBool(const std::string& key, bool value) { return TrySet(model().boolPool, key, value); }
    static bool GetBool(const std::string& key, bool fallback = false) { return Get(model().boolPool, key, fallback); }
    static void SetString(const std::string& key, std::string value) { TrySetString(key, std::move(value)); }
    static bool TrySetString(const std::string& key, std::string value) {
        return TrySet(model().strPool, key, std::move(value));
    }
    static std::string GetString(const std::string& key, std::string fallback = "") {
        return Get(model().strPool, key, std::move(fallback));
    }
    static void SetVector2(const std::string& key, Vector2 value) { TrySetVector2(key, value); }
    static bool TrySetVector2(const std::string& key, Vector2 value) { return TrySet(model().vector2Pool, key, value); }
    static Vector2 GetVector2(const std::string& key, Vector2 fallback = {}) {
        return Get(model().vector2Pool, key, fallback);
    }
    static void SetVector3(const std::string& key, Vector3 value) { TrySetVector3(key, value); }
    static bool TrySetVector3(const std::string& key, Vector3 value) { return TrySet(model().vector3Pool, key, value); }
    static Vector3 GetVector3(const std::string& key, Vector3 fallback = {}) {
        return Get(model().vector3Pool, key, fallback);
    }

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();

    /// The store as loaded, for the listener and tests.
    static XPlayerPrefsSaveModel& model();
    /// Forgets the store, so that the next use loads it again. For tests.
    static void Unload();

private:
    static void EnsureLoaded();

    template <class T>
    static bool TrySet(XPlayerPrefsSaveModel::Pool<T>& pool, const std::string& key, T value) {
        try {
            model().isChanged = true;
            auto [entry, added] = pool.try_emplace(key, XPlayerPrefsSaveModel::Entry<T>{key, value});
            if (!added) {
                entry->second.Value = std::move(value);
            }
            return true;
        } catch (const std::exception& error) {
            Log::Error("[XPlayerPrefs]{0}", error.what());
            return false;
        }
    }

    template <class T>
    static T Get(XPlayerPrefsSaveModel::Pool<T>& pool, const std::string& key, T fallback) {
        const auto found = pool.find(key);
        return found == pool.end() ? fallback : found->second.Value;
    }

    static inline bool _isLoaded = false;
};

/// Saves the store when the app goes to the background or quits.
class XPlayerPrefsAppListener : public SingletonMono<XPlayerPrefsAppListener> {
public:
    void OnApplicationFocus(bool focused);

protected:
    void OnStart() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    bool isPause = false;
    bool isFocus = false;
};

}  // namespace zentrox::plexcore
