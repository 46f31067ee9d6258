#pragma once

#include <string>

namespace zentrox::plexcore {

/// The publisher's device utilities, with safe answers where the device has none.
class PlxCoreUtils {
public:
    static constexpr std::string_view JAVA_CLASS = "com.trevik.plxjniutils.plxcoreutils.PlxCoreUtils";
    /// Where the share sheet of the desktop editions leaves what was shared, in the data folder.
    static constexpr std::string_view kSharedFile = "shared.txt";

    /// The switches that the app carries.
    struct GameConf {
        bool ShowQuendaAd = true;
        bool ShowExternalLinks = false;
        bool ShowContact = true;
    };

    /// "【title】\ndescription url", or "description url" without a title.
    static std::string ShareText(const std::string& title, const std::string& description, const std::string& url);
    static void SocialShare(const std::string& title, const std::string& description, const std::string& url,
                            const std::string& imagePath);
    /// "" when the app carries no such file.
    static std::string ReadTextFileFromAssets(const std::string& name);
    static std::string EncodeBase64(const std::string& text);
    static std::string DecodeBase64(const std::string& text);
    /// "unknown" when the device does not say.
    static std::string GetDeviceCRC();
    static std::string GetAppName();
    static std::string GetAppVersion();
    /// The device's alert; off the phone the game's own dialog.
    static void ShowAlertDialog(const std::string& title, const std::string& message);
    static bool JoinQQGroup();
    static void ExecApplicationQuit();
    static bool IsAppOnDevice(const std::string& packageName);
    /// The defaults when the app carries no switches.
    static GameConf GetGameConf();
    static std::string GetMD5Hash(const std::string& text);
};

}  // namespace zentrox::plexcore
