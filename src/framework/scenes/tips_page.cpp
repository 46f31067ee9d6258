/*
 * Runs one page of advice as a set of coroutines that share `_hasTip` and `_tipsWait`. Prepare
 * loads the picture and sets the words, FadeIn and FadeOutTips move the group's opacity, and
 * WaitForPlayer holds until the button's action or the decide input ends the wait. Prepare leaves
 * `_hasTip` as it was when it finds no tip, so Hide has to clear the page first.
 */
#include "framework/scenes/tips_page.h"

#include "engine/scene/actions.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"
#include "framework/localization/text_localizer.h"
#include "framework/scenes/fade_manager.h"
#include "framework/scenes/tips_data.h"
#include "input/control_manager.h"
#include "touch/glyphs/button_strings.h"

namespace zentrox {
namespace {

constexpr float kFadeInSeconds = 0.5f;

std::string announced;
constexpr std::string_view kDoneColor = "ffcc26";  ///< the theme's accent
constexpr int kDoneSizePercent = 130;

}  // namespace

REGISTER_COMPONENT(TipsPage);

void TipsPage::ListFields(FieldList& fields) {
    fields.Add("_tipsGroup", _tipsGroup);
    fields.Add("_tipsImage", _tipsImage);
    fields.Add("_tipsText", _tipsText);
    fields.Add("_tipsButton", _tipsButton);
}

void TipsPage::AnnounceDone(std::string words) { announced = std::move(words); }

void TipsPage::ListActions(ActionList& actions) { actions.Add("TipsDone", this, &TipsPage::TipsDone); }

void TipsPage::Hide() {
    _hasTip = false;
    SetTipsTextActive(false);
    _tipsGroup->SetOpacity(0);
    _tipsButton->SetActive(false);
}

Routine TipsPage::Prepare(int tipsId) {
    // The exchange empties the announcement at once, so the words are used up even when no tip is
    // found below.
    const std::string done = std::exchange(announced, {});
    TipsData::Tips* tip = tipsId < 0 ? nullptr : TipsData::Instance()->GetTip(tipsId);
    if (!tip) {
        co_return;
    }
    const auto picture = tip->LoadSprite();
    if (picture) {
        co_await *picture;
        _tipsImage->SetColor(tip->spriteColor());
        // Without a sprite of its own the tip hands out the asset of its load, so this has to come
        // after the wait.
        _tipsImage->SetTexture(tip->GetSprite());
    }
    // A tip without a picture switches the image off, or the previous tip's picture would stay.
    _tipsImage->SetEnabled(picture.has_value());
    // What was finished heads the advice, larger and in the accent.
    const std::string heading =
        done.empty() ? "" : Format("<color=#{0}><size={1}%>{2}</size></color>\n", kDoneColor, kDoneSizePercent, done);
    _tipsText->SetText(heading + ButtonStrings::GetButtonStringRemaped(tip->GetText()));
    SetTipsTextActive(true);
    _hasTip = true;
}

Routine TipsPage::FadeIn() {
    while (_tipsGroup->opacity() < 1) {
        // Unscaled time keeps the fade moving while game time stands still. A frame of 1/60 s adds
        // about 0.033, so the fade takes some 30 frames.
        _tipsGroup->SetOpacity(_tipsGroup->opacity() + Time::unscaledDelta() / kFadeInSeconds);
        co_await NextFrame{};
    }
}

Routine TipsPage::WaitForPlayer() {
    SetInteractable(true);
    _tipsButton->SetActive(true);
    _tipsWait = true;
    co_await Until([this] { return !_tipsWait || ControlManager::Instance()->GetGuiInputDown(eGUI_INPUT::DECIDE, 0); });
    SetInteractable(false);
}

Routine TipsPage::FadeOutTips(float seconds) {
    while (_tipsGroup->opacity() > 0) {
        // Zero or negative seconds clear the page in one step and never reach the division.
        _tipsGroup->SetOpacity(seconds > 0 ? _tipsGroup->opacity() - Time::unscaledDelta() / seconds : 0);
        co_await NextFrame{};
    }
}

void TipsPage::SetTipsTextActive(bool active) { _tipsText->object().parent()->SetActive(active); }

void TipsPage::SetInteractable(bool interactable) {
    _tipsGroup->SetInteractable(interactable);
    _tipsGroup->SetBlocksPointer(interactable);
    FadeManager::Instance()->SetInteractable(interactable);
}

}  // namespace zentrox
