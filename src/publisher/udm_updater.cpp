#include "publisher/udm_updater.h"

#include <spawn.h>
#include <sys/wait.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include "engine/assets/asset.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/platform/application.h"
#include "engine/scene/actions.h"
#include "engine/scene/routine.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/toggle.h"
#include "engine/ui/text.h"
#include "framework/localization/localization.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "publisher/publisher_settings.h"

extern char** environ;

namespace zentrox::plexcore {

REGISTER_COMPONENT(UdmUpdater);

namespace {

std::string ReadSetting(std::string_view name) {
    const std::filesystem::path folder =
        UdmUpdater::settingsFolder.empty() ? Assets::folder() : UdmUpdater::settingsFolder;
    std::optional<std::string> text = ReadFile(folder / name, 4096);
    if (!text) {
        throw std::runtime_error(std::string(name) + " is missing");
    }
    return *text;
}

std::string WithoutLineBreak(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

void UdmUpdater::ListFields(FieldList& fields) {
    fields.Add("_detailText", _detailText);
    fields.Add("_urlText", _urlText);
    fields.Add("_okBut", _okBut);
    fields.Add("_autoToggle", _autoToggle);
    fields.Add("_updateScreen", _updateScreen);
}

void UdmUpdater::ListActions(ActionList& actions) { actions.Add("Accept", this, &UdmUpdater::Accept); }

std::string UdmUpdater::currentVersion() {
    if (!_version) {
        _version = WithoutLineBreak(ReadSetting("version.txt"));
    }
    return *_version;
}

std::string UdmUpdater::patchURL() {
    if (!_url) {
        std::string url = WithoutLineBreak(ReadSetting("url.txt"));
        while (url.ends_with('/')) {
            url.pop_back();
        }
        _url = url;
    }
    return *_url;
}

std::filesystem::path UdmUpdater::patchFilePath() { return Application::dataFolder() / "patch.exe"; }

std::optional<std::string> UdmUpdater::PatchFolderFor(std::string_view line, std::string_view version) {
    while (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    // The whole first word: 1.0.1 is not the start of 1.0.10.
    const size_t blank = line.find(' ');
    if (version.empty() || line.substr(0, blank) != version || blank == std::string_view::npos) {
        return std::nullopt;
    }
    std::string folder(line);
    for (char& character : folder) {
        character = character == ' ' ? '_' : character;
    }
    // The folder becomes part of an address: nothing but what a version is written with.
    for (const char character : folder) {
        if (!std::isalnum(static_cast<unsigned char>(character)) && character != '.' && character != '_' &&
            character != '-') {
            return std::nullopt;
        }
    }
    return folder;
}

bool UdmUpdater::Verify(std::string_view bytes, std::string_view signature, const std::string& publicKeyPem,
                        std::string& why) {
    if (publicKeyPem.empty()) {
        why = "no key to check patches with";
        return false;
    }
    BIO* source = BIO_new_mem_buf(publicKeyPem.data(), static_cast<int>(publicKeyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PUBKEY(source, nullptr, nullptr, nullptr);
    BIO_free(source);
    if (!key) {
        why = "the patch key of the settings cannot be read";
        return false;
    }
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // Keys of the Edwards curves hash for themselves.
    const EVP_MD* digest =
        EVP_PKEY_id(key) == EVP_PKEY_ED25519 || EVP_PKEY_id(key) == EVP_PKEY_ED448 ? nullptr : EVP_sha256();
    const bool valid =
        EVP_DigestVerifyInit(context, nullptr, digest, nullptr, key) == 1 &&
        EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                         reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == 1;
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    if (!valid) {
        why = "the patch does not carry a valid signature";
    }
    return valid;
}

void UdmUpdater::Accept() {
    if (_asking) {
        _accepted = true;
    }
}

void UdmUpdater::OnFrame() {
    if (_progress) {
        _downloadProgress = _progress->load();
    }
}

Routine UdmUpdater::Download(std::string url, size_t largest, int seconds,
                             std::shared_ptr<std::optional<HttpOutcome>> into) {
    HttpGet(
        url, {.largest = largest, .connectSeconds = kConnectSeconds, .totalSeconds = seconds}, Ref<Component>(this),
        [into](HttpOutcome outcome) { *into = std::move(outcome); }, _progress);
    co_await Until([into] { return into->has_value(); });
}

void UdmUpdater::Finish(eResult result, std::string message) {
    _result = result;
    _errorMassage = std::move(message);
    if (!_errorMassage.empty()) {
        Log::Warning("[UdmUpdater]{0}", _errorMassage);
    }
    if (_detailText) {
        _detailText->SetText(result == eResult::Unnecessary ? Localization::Get("UPDATE_NONE") : _errorMassage);
    }
}

Routine UdmUpdater::OnStartRoutine() {
    if (_autoToggle && !PlayerPrefsWrapper::HasKey(autoUpdatePrefsKey)) {
        _autoToggle->SetOnSilently(false);
    }
    for (const Ref<SceneObject>& shown : _updateScreen) {
        shown->SetActive(true);
    }
    _okBut->object().SetActive(false);
    std::error_code ignored;
    std::filesystem::remove(patchFilePath(), ignored);
    std::string server;
    std::string version;
    try {
        server = patchURL();
        version = currentVersion();
    } catch (const std::exception& error) {
        // The run ends before it has a result, and the screen says why rather than looking on.
        Log::Warning("[UdmUpdater]{0}", error.what());
        if (_detailText) {
            _detailText->SetText(error.what());
        }
        co_return;
    }
    if (_urlText) {
        _urlText->SetText("Server:" + server);
    }

    auto list = std::make_shared<std::optional<HttpOutcome>>();
    co_await Download(server + "/" + std::string(versionsFileName), kMaxListBytes, kListSeconds, list);
    if (!(*list)->succeeded()) {
        Finish(eResult::Failed, "The version list cannot be read: " + (*list)->failure);
        co_return;
    }
    std::optional<std::string> folder;
    for (const std::string_view line : Split((*list)->body, '\n')) {
        folder = PatchFolderFor(line, version);
        if (folder) {
            break;
        }
    }
    if (!folder) {
        Finish(eResult::Unnecessary);
        co_return;
    }

    const std::string patchUrl = server + "/" + *folder + "/patch" + *folder + ".exe";
    _progress = std::make_shared<std::atomic<float>>(0);
    auto patch = std::make_shared<std::optional<HttpOutcome>>();
    co_await Download(patchUrl, kMaxPatchBytes, kPatchSeconds, patch);
    _progress = nullptr;
    _downloadProgress = 1;
    auto signature = std::make_shared<std::optional<HttpOutcome>>();
    if ((*patch)->succeeded()) {
        co_await Download(patchUrl + ".sig", kMaxListBytes, kListSeconds, signature);
    }
    if (!(*patch)->succeeded() || !(*signature)->succeeded()) {
        Finish(eResult::Failed, "The patch cannot be downloaded");
        co_return;
    }

    // Only a patch that has been checked is offered.
    if (std::string why; !Verify((*patch)->body, (*signature)->body, PublisherSettings::Get().patchPublicKey, why)) {
        Finish(eResult::Error, "Refused " + patchUrl + ": " + why);
        co_return;
    }
    if (!PlayerPrefsWrapper::HasKey(autoUpdatePrefsKey)) {
        _okBut->object().SetActive(true);
        if (_detailText) {
            _detailText->SetText(Localization::Get("UPDATE_READY"));
        }
        _asking = true;
        co_await Until([this] { return _accepted; });
        _asking = false;
    }
    try {
        if (_autoToggle && _autoToggle->isOn()) {
            PlayerPrefsWrapper::SetInt(autoUpdatePrefsKey, 1);
        } else {
            PlayerPrefsWrapper::DeleteKey(autoUpdatePrefsKey);
        }
        PlayerPrefsWrapper::Save();
        if (const std::error_code error = WriteFileSafely(patchFilePath(), (*patch)->body)) {
            throw std::runtime_error("cannot write the patch: " + error.message());
        }
        std::filesystem::permissions(patchFilePath(), std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::add);
        Run(patchFilePath());
    } catch (const std::exception& error) {
        Finish(eResult::Error, error.what());
        co_return;
    }
    Log::Info("[UdmUpdater]The patch runs; the game ends");
    Application::Quit();
}

void UdmUpdater::Run(const std::filesystem::path& patch) {
    const std::filesystem::path installation = std::filesystem::canonical("/proc/self/exe").parent_path();
    std::string program = patch.string();
    std::string folder = "/a" + installation.string() + "/";
    std::string force = "/f";
    std::string exit = "/x";
    char* arguments[] = {program.data(), folder.data(), force.data(), exit.data(), nullptr};
    pid_t child = 0;
    if (const int error = posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ)) {
        throw std::runtime_error("cannot start the patch: " + std::string(std::strerror(error)));
    }
}

}  // namespace zentrox::plexcore
