/*
 * Shows the button pictures that suit the language and carries out the three button actions, which
 * ListActions offers by name. Review and Forum open an address; Share runs a routine that captures
 * the screen, writes it to a file and passes that file's path to the native share call.
 */
#include "framework/localization/ui_sns_buttons.h"

#include "engine/platform/application.h"
#include "engine/platform/open_url.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "engine/scene/actions.h"
#include "engine/ui/image.h"
#include "framework/localization/localization.h"
#include "framework/settings/builtin_settings.h"
#include "publisher/game_consts.h"
#include "publisher/plexcore_native_share.h"

namespace zentrox {

REGISTER_COMPONENT(UISnsButtons);

void UISnsButtons::ListFields(FieldList& fields) {
    fields.Add("_images", _images);
    fields.Add("_english", _english);
    fields.Add("_chinese", _chinese);
}

void UISnsButtons::ListActions(ActionList& actions) {
    actions.Add("Share", this, &UISnsButtons::Share);
    actions.Add("Review", this, &UISnsButtons::Review);
    actions.Add("Forum", this, &UISnsButtons::Forum);
}

void UISnsButtons::Localize() {
    // Only Simplified Chinese takes the second set; Traditional Chinese gets the English one like
    // the rest.
    const std::vector<Sprite>& sprites =
        Localization::currentLanguage() == eLanguage::SimplifiedChinese ? _chinese : _english;
    for (size_t index = 0; index < _images.size(); ++index) {
        // The chosen list needs a sprite for every image, since at() throws past its end.
        _images[index]->SetSprite(sprites.at(index));
    }
}

void UISnsButtons::Review() { OpenUrl(GameConsts::GAME_REVIEW_URL()); }

void UISnsButtons::Forum() { OpenUrl(BuiltinSettings::Instance()->forumUrl); }

Routine UISnsButtons::ShareScreenshot() {
    constexpr float kSettleSeconds = 0.2f;

    const std::filesystem::path picture = Application::dataFolder() / "datas" / "screencapture.jpg";
    // True only when a directory was made. An error is ignored here and shows up as a failed Save
    // below.
    if (std::error_code ignored; std::filesystem::create_directories(picture.parent_path(), ignored)) {
        Log::Info("create temp directory");
    }

    // The capture waits until the frame has been drawn.
    co_await EndOfFrame{};
    if (!Graphics::Capture().Save(picture)) {
        Log::Warning("Cannot write {0}", picture.string());
        co_return;
    }
    co_await EndOfFrame{};
    co_await Seconds(kSettleSeconds);
    PlexcoreNativeShare::Share("Zentrox", Localization::Get("SHARE_INVITATION"), GameConsts::GAME_INFO_URL(), picture);
}

}  // namespace zentrox
