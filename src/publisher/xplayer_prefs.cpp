#include "publisher/xplayer_prefs.h"

#include <cstring>
#include <fstream>
#include <limits>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/platform/application.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "publisher/framework_utils.h"

namespace zentrox::plexcore {

REGISTER_COMPONENT(XPlayerPrefsAppListener);

namespace {

constexpr std::string_view kSaveTag = "SAVE";
constexpr std::string_view kDataTag = "DATA";

void PutInt(std::string& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes += static_cast<char>((value >> shift) & 0xFF);
    }
}

uint32_t TakeInt(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (int index = 3; index >= 0; --index) {
        value = (value << 8) | static_cast<uint8_t>(bytes[at + index]);
    }
    return value;
}

Json ToJsonValue(const std::string& value) { return value; }
Json ToJsonValue(float value) { return static_cast<double>(value); }
Json ToJsonValue(int32_t value) { return value; }
Json ToJsonValue(bool value) { return value; }

template <class T>
Json PoolJson(const XPlayerPrefsSaveModel::Pool<T>& pool) {
    Json::Object members;
    for (const auto& [key, entry] : pool) {
        Json item = Json::Object{};
        item.Set("Key", entry.Key);
        if constexpr (std::is_same_v<T, Vector2>) {
            item.Set("ValueX", static_cast<double>(entry.Value.x));
            item.Set("ValueY", static_cast<double>(entry.Value.y));
        } else if constexpr (std::is_same_v<T, Vector3>) {
            item.Set("ValueX", static_cast<double>(entry.Value.x));
            item.Set("ValueY", static_cast<double>(entry.Value.y));
            item.Set("ValueZ", static_cast<double>(entry.Value.z));
        } else {
            item.Set("Value", ToJsonValue(entry.Value));
        }
        members.push_back({entry.Key, std::move(item)});
    }
    return members;
}

template <class T>
T ReadValue(const Json& item) {
    if constexpr (std::is_same_v<T, std::string>) {
        return item["Value"].AsString();
    } else if constexpr (std::is_same_v<T, float>) {
        return item["Value"].AsFloat();
    } else if constexpr (std::is_same_v<T, int32_t>) {
        const int64_t value = item["Value"].AsInt();
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
            throw DataError("Value: a whole number of 32 bits expected");
        }
        return static_cast<int32_t>(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return item["Value"].AsBool();
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return Vector2{item["ValueX"].AsFloat(), item["ValueY"].AsFloat()};
    } else {
        return Vector3{item["ValueX"].AsFloat(), item["ValueY"].AsFloat(), item["ValueZ"].AsFloat()};
    }
}

template <class T>
void ReadPool(const Json& json, std::string_view name, XPlayerPrefsSaveModel::Pool<T>& pool) {
    Within(name, [&] {
        for (const Json::Member& member : json[name].AsObject()) {
            const std::string& key = member.value.Find("Key") ? member.value["Key"].AsString() : member.key;
            pool.insert_or_assign(key, XPlayerPrefsSaveModel::Entry<T>{key, ReadValue<T>(member.value)});
        }
    });
}

}  // namespace

bool CaseBlindLess::operator()(const std::string& left, const std::string& right) const {
    return std::ranges::lexicographical_compare(left, right, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) < std::tolower(static_cast<unsigned char>(b));
    });
}

std::string XPlayerPrefsSaveModel::ToJson() const {
    Json json = Json::Object{};
    ForEachPool(*this, [&](std::string_view name, const auto& pool) { json.Set(name, PoolJson(pool)); });
    json.Set("IsLoaded", isLoaded);
    return json.Dump();
}

void XPlayerPrefsSaveModel::FromJson(std::string_view text) {
    const Json json = FrameworkUtils::JsonDeserialize(text);
    ForEachPool(*this, [&](std::string_view name, auto& pool) { ReadPool(json, name, pool); });
}

std::string XPlayerPrefsSaveModel::Frame() const {
    const std::string payload = ToJson();
    std::string bytes;
    bytes.reserve(kHeaderSize + payload.size());
    bytes += kSaveTag;
    bytes += kDataTag;
    PutInt(bytes, FrameworkUtils::Crc32(payload));
    PutInt(bytes, static_cast<uint32_t>(payload.size()));
    bytes += payload;
    return bytes;
}

std::optional<XPlayerPrefsSaveModel> XPlayerPrefsSaveModel::Unframe(std::string_view bytes) {
    if (bytes.size() < kHeaderSize || bytes.substr(0, 4) != kSaveTag || bytes.substr(4, 4) != kDataTag) {
        return std::nullopt;
    }
    const auto length = static_cast<int32_t>(TakeInt(bytes, 12));
    if (length < 0 || length > kMaxPayload || static_cast<size_t>(length) > bytes.size() - kHeaderSize) {
        return std::nullopt;
    }
    const std::string_view payload = bytes.substr(kHeaderSize, static_cast<size_t>(length));
    if (FrameworkUtils::Crc32(payload) != TakeInt(bytes, 8)) {
        return std::nullopt;
    }
    XPlayerPrefsSaveModel model;
    try {
        model.FromJson(payload);
    } catch (const DataError& error) {
        Log::Warning("[XPlayerPrefs]{0}", error.what());
        return std::nullopt;
    }
    return model;
}

void XPlayerPrefsSaveModel::TakeTables(XPlayerPrefsSaveModel&& other) {
    strPool = std::move(other.strPool);
    floatPool = std::move(other.floatPool);
    intPool = std::move(other.intPool);
    boolPool = std::move(other.boolPool);
    vector2Pool = std::move(other.vector2Pool);
    vector3Pool = std::move(other.vector3Pool);
}

void XPlayerPrefsSaveModel::Load(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path file = folder / name;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return;
    }
    const std::optional<std::string> bytes = ReadFile(file, kMaxPayload + kHeaderSize);
    if (std::optional<XPlayerPrefsSaveModel> read = bytes ? Unframe(*bytes) : std::nullopt) {
        TakeTables(std::move(*read));
        return;
    }
    Log::Warning("[XPlayerPrefs]{0} is damaged; reading its backup", name);
    ReadBackup(name);
}

void XPlayerPrefsSaveModel::ReadBackup(const std::string& name) {
    isChanged = true;
    const std::string key = name + std::string(BK_SUFFIX);
    const std::string text = PlayerPrefsWrapper::HasKey(key) ? PlayerPrefsWrapper::GetString(key) : "";
    const std::optional<std::string> bytes = FrameworkUtils::DecodeBase64(text);
    if (std::optional<XPlayerPrefsSaveModel> read = bytes ? Unframe(*bytes) : std::nullopt) {
        TakeTables(std::move(*read));
        return;
    }
    Log::Warning("[XPlayerPrefs]The backup of {0} is missing or damaged; the store starts afresh", name);
}

void XPlayerPrefsSaveModel::Save(const std::filesystem::path& folder, const std::string& name,
                                 const std::function<void()>& done) {
    if (!isChanged || inFSWrite) {
        return;
    }
    isChanged = false;
    savePath = folder;
    saveName = name;
    inFSWrite = true;
    try {
        const std::string payload = ToJson();
        const uint32_t crc = FrameworkUtils::Crc32(payload);
        if (crc != lastCrc) {
            chunkdata = Frame();
            std::filesystem::create_directories(folder);
            PlayerPrefsWrapper::SetString(name + std::string(BK_SUFFIX), FrameworkUtils::EncodeBase64(chunkdata));
            PlayerPrefsWrapper::DoSave();
            if (const std::error_code error = WriteFileSafely(folder / name, chunkdata)) {
                throw std::runtime_error("cannot write " + name + ": " + error.message());
            }
            // Only what reached the disk counts as written, so that a failed write is tried again.
            lastCrc = crc;
        }
    } catch (const std::exception& error) {
        Log::Warning("[XPlayerPrefs]{0}", error.what());
        isChanged = true;
        inFSWrite = false;
        return;
    }
    inFSWrite = false;
    if (done) {
        done();
    }
}

XPlayerPrefsSaveModel& XPlayerPrefs::model() {
    [[clang::no_destroy]] static XPlayerPrefsSaveModel saveModel;
    if (!_isLoaded) {
        _isLoaded = true;
        saveModel = {};
        XPlayerPrefsAppListener::Instance();
        saveModel.Load(Application::dataFolder(), std::string(SaveFileName));
        saveModel.isLoaded = true;
    }
    return saveModel;
}

void XPlayerPrefs::EnsureLoaded() { model(); }

void XPlayerPrefs::Unload() { _isLoaded = false; }

bool XPlayerPrefs::HasKey(const std::string& key) {
    bool found = false;
    XPlayerPrefsSaveModel::ForEachPool(
        model(), [&](std::string_view, const auto& pool) { found = found || pool.contains(key); });
    return found;
}

void XPlayerPrefs::DeleteKey(const std::string& key) {
    XPlayerPrefsSaveModel& store = model();
    store.isChanged = true;
    XPlayerPrefsSaveModel::ForEachPool(store, [&](std::string_view, auto& pool) { pool.erase(key); });
}

void XPlayerPrefs::DeleteAll() {
    XPlayerPrefsSaveModel& store = model();
    store.isChanged = true;
    XPlayerPrefsSaveModel::ForEachPool(store, [](std::string_view, auto& pool) { pool.clear(); });
}

void XPlayerPrefs::Save() {
    model().Save(Application::dataFolder(), std::string(SaveFileName), [] { Log::Info("XPlayerPref Data saved."); });
}

void XPlayerPrefsAppListener::OnStart() {
    Scenes::MakePersistent(object());
    XPlayerPrefs::Init();
}

void XPlayerPrefsAppListener::OnApplicationQuit() { XPlayerPrefs::Save(); }

void XPlayerPrefsAppListener::OnApplicationPause(bool paused) {
    isPause = paused;
    Log::Info("[XPlayerPrefsAppListener]isPause:{0}, isFocus:{1}", isPause, isFocus);
    OnApplicationFocus(!paused);
}

void XPlayerPrefsAppListener::OnApplicationFocus(bool focused) {
    isFocus = focused;
    Log::Info("[XPlayerPrefsAppListener]isPause:{0}, isFocus:{1}", isPause, isFocus);
    if (!focused && isPause) {
        XPlayerPrefs::Save();
    }
}

}  // namespace zentrox::plexcore
