#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/enum.h"
#include "engine/scene/component.h"
#include "publisher/http_get.h"

namespace zentrox {
class Button;
class Text;
class Toggle;
}  // namespace zentrox

namespace zentrox::plexcore {

/// The desktop edition's updater: it looks for an upgrade of this version on the patch server, downloads it, checks its
/// signature against the key in the settings, asks the player, and only then stores and runs it, and quits.
class UdmUpdater : public Component {
public:
    MEMBER_ENUM(eResult, int32_t, None, Unnecessary, Error, Failed);

    static constexpr std::string_view versionsFileName = "versions.txt";
    static constexpr std::string_view autoUpdatePrefsKey = "autoUpdate";
    static constexpr size_t kMaxListBytes = 64 << 10;
    static constexpr size_t kMaxPatchBytes = 512 << 20;
    static constexpr int kConnectSeconds = 5;
    static constexpr int kListSeconds = 10;
    static constexpr int kPatchSeconds = 600;

    /// "version.txt" among the assets, without its line break.
    std::string currentVersion();
    /// "url.txt" among the assets.
    std::string patchURL();
    /// Where a verified patch is written before it runs.
    static std::filesystem::path patchFilePath();
    /// The folder of the patch of a line of the version list, or none when the line is not for this version.
    static std::optional<std::string> PatchFolderFor(std::string_view line, std::string_view version);
    /// Whether `signature` signs `bytes` with the private half of the PEM key.
    static bool Verify(std::string_view bytes, std::string_view signature, const std::string& publicKeyPem,
                       std::string& why);

    eResult result() const { return _result; }
    float downloadProgress() const { return _downloadProgress; }
    const std::string& errorMassage() const { return _errorMassage; }
    /// Waiting for the player to accept the update.
    bool isAsking() const { return _asking; }
    void Accept();

    /// The files "version.txt" and "url.txt" are read from here; the asset folder unless set.
    static inline std::filesystem::path settingsFolder;

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    Routine OnStartRoutine() override;
    void OnFrame() override;

private:
    Routine Download(std::string url, size_t largest, int seconds, std::shared_ptr<std::optional<HttpOutcome>> into);
    void Finish(eResult result, std::string message = "");
    static void Run(const std::filesystem::path& patch);

    Ref<Text> _detailText;  ///< optional
    Ref<Text> _urlText;     ///< optional
    Ref<Button> _okBut;
    Ref<Toggle> _autoToggle;  ///< optional
    std::vector<Ref<SceneObject>> _updateScreen;

    std::optional<std::string> _version;
    std::optional<std::string> _url;
    eResult _result = eResult::None;
    float _downloadProgress = 0;
    std::string _errorMassage;
    std::shared_ptr<std::atomic<float>> _progress;
    bool _asking = false;
    bool _accepted = false;
};

}  // namespace zentrox::plexcore
