/*
 * Answers device questions by static calls to the Java class named in JAVA_CLASS. The device's
 * text queries and JoinQQGroup pass through OrElse, which turns a failed call into a fallback, so
 * their callers see a plain value instead of an exception. GetGameConf builds on this: it reads
 * its file through ReadTextFileFromAssets and takes an empty text as the sign to keep the
 * defaults. SocialShare and ShowAlertDialog first ask whether the bridge is available, and
 * otherwise use a file or the log. No state is kept between calls.
 */
#include "publisher/plx_core_utils.h"

#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/java_bridge.h"
#include "publisher/framework_utils.h"

namespace zentrox::plexcore {
namespace {

using JavaBridge::Activity;

/// Runs a call of the device's side, and gives `fallback` when it fails.
template <class T, class Call>
T OrElse(T fallback, Call call) {
    // T follows the fallback. Callers with text name it themselves, since a bare "" would deduce a
    // const char*, while false gives bool unaided. What is thrown outside std::exception passes
    // through.
    try {
        return call();
    } catch (const std::exception&) {
        return fallback;
    }
}

}  // namespace

std::string PlxCoreUtils::ShareText(const std::string& title, const std::string& description, const std::string& url) {
    // The title's brackets and line break are left out with an empty title. An empty description
    // still leaves its space, so "" and "u" give " u".
    return title.empty() ? Format("{0} {1}", description, url) : Format("【{0}】\n{1} {2}", title, description, url);
}

void PlxCoreUtils::SocialShare(const std::string& title, const std::string& description, const std::string& url,
                               const std::string& imagePath) {
    const std::string text = ShareText(title, description, url);
    if (JavaBridge::isAvailable()) {
        JavaBridge::CallStatic(JAVA_CLASS, "openShareDialog", {Activity{}, text, imagePath});
        return;
    }
    // The desktop's share sheet: what would be shared, for the player to pass on.
    const std::filesystem::path file = Application::dataFolder() / kSharedFile;
    // A non-zero error code means failure and enters the branch. The file holds the shared text
    // and then the image path on a line of its own; that line is blank when there is no image.
    if (const std::error_code error = WriteFileSafely(file, text + "\n" + imagePath + "\n")) {
        Log::Warning("[PlxCoreUtils]Cannot write {0}: {1}", kSharedFile, error.message());
        return;
    }
    Log::Info("[PlxCoreUtils]Shared into {0}", kSharedFile);
}

std::string PlxCoreUtils::ReadTextFileFromAssets(const std::string& name) {
    return OrElse<std::string>(
        "", [&] { return JavaBridge::CallStaticString(JAVA_CLASS, "readTextFileFromAssets", {Activity{}, name}); });
}

std::string PlxCoreUtils::EncodeBase64(const std::string& text) {
    return OrElse<std::string>("", [&] { return JavaBridge::CallStaticString(JAVA_CLASS, "encodeBase64", {text}); });
}

std::string PlxCoreUtils::DecodeBase64(const std::string& text) {
    return OrElse<std::string>("", [&] { return JavaBridge::CallStaticString(JAVA_CLASS, "decodeBase64", {text}); });
}

std::string PlxCoreUtils::GetDeviceCRC() {
    return OrElse<std::string>("unknown",
                               [] { return JavaBridge::CallStaticString(JAVA_CLASS, "getDeviceCRC", {Activity{}}); });
}

std::string PlxCoreUtils::GetAppName() {
    return OrElse<std::string>("unknown",
                               [] { return JavaBridge::CallStaticString(JAVA_CLASS, "getAppName", {Activity{}}); });
}

std::string PlxCoreUtils::GetAppVersion() {
    return OrElse<std::string>("unknown",
                               [] { return JavaBridge::CallStaticString(JAVA_CLASS, "getAppVersion", {Activity{}}); });
}

void PlxCoreUtils::ShowAlertDialog(const std::string& title, const std::string& message) {
    if (!JavaBridge::isAvailable()) {
        Log::Warning("[{0}]{1}", title, message);
        return;
    }
    // The lambda returns true merely to give OrElse a bool that matches its fallback. The result
    // is dropped, so a dialog that fails to open passes silently.
    OrElse(false, [&] {
        JavaBridge::CallStatic(JAVA_CLASS, "showAlertDialog", {Activity{}, title, message});
        return true;
    });
}

bool PlxCoreUtils::JoinQQGroup() {
    return OrElse(false, [] { return JavaBridge::CallActivityBool("joinQQGroup"); });
}

void PlxCoreUtils::ExecApplicationQuit() { JavaBridge::CallStatic(JAVA_CLASS, "execApplicationQuit"); }

bool PlxCoreUtils::IsAppOnDevice(const std::string& packageName) {
    return JavaBridge::CallStaticBool(JAVA_CLASS, "isAppOnDevice", {Activity{}, packageName});
}

PlxCoreUtils::GameConf PlxCoreUtils::GetGameConf() {
    GameConf conf;
    const std::string text = ReadTextFileFromAssets("GameConf.json");
    // A failed read arrives as "", so it ends here without a warning and does not reach the
    // parser.
    if (text.empty()) {
        return conf;
    }
    try {
        const Json json = FrameworkUtils::JsonDeserialize(text);
        // Each key is optional and overrides its own default. A file with just ShowExternalLinks
        // set to true gives true for all three switches, as the other two start out true.
        if (const Json* show = json.Find("ShowQuendaAd")) {
            conf.ShowQuendaAd = show->AsBool();
        }
        if (const Json* links = json.Find("ShowExternalLinks")) {
            conf.ShowExternalLinks = links->AsBool();
        }
        if (const Json* contact = json.Find("ShowContact")) {
            conf.ShowContact = contact->AsBool();
        }
    } catch (const DataError& error) {
        Log::Warning("[PlxCoreUtils]GameConf.json: {0}", error.what());
        // Gives a fresh GameConf instead of conf: the error may come at a later key, after
        // ShowQuendaAd was already set, and a half-read file must not mix with the defaults.
        return {};
    }
    return conf;
}

std::string PlxCoreUtils::GetMD5Hash(const std::string& text) { return FrameworkUtils::Md5Hex(text); }

}  // namespace zentrox::plexcore
