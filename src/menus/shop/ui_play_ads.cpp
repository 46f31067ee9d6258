/*
 * Offers a video for a reward and keeps its button in step with the views the placement has left.
 * Play logs in first where there has been no login, ShowAd asks the player, StartVideo runs the
 * video, and OnFinished passes the outcome to the onFinished callback or reports a failure itself.
 * Apart from that path, OnFrame polls the account in each frame and shows either the countdown to
 * the next reset or the views left.
 */
#include "menus/shop/ui_play_ads.h"

#include "engine/scene/actions.h"
#include "engine/ui/controls/button.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/sound/bgm_manager.h"
#include "framework/util/behavior_action.h"
#include "menus/dialogs/currency_dialogs.h"
#include "net/network_manager.h"
#include "online/account/accounts.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/lobby/ui_network_waiting.h"

namespace zentrox {
namespace {

/// The login before a video cannot be given up from the sign.
const UINetworkWaiting::CancelAction& LoginWait() {
    // Static, so that Activate and Deactivate receive the same shared pointer; one made at each
    // call would be a different object.
    static const UINetworkWaiting::CancelAction wait = std::make_shared<const std::function<void()>>([] {});
    return wait;
}

/// Giving up the wait for a video brings the music back.
const UINetworkWaiting::CancelAction& VideoWait() {
    static const UINetworkWaiting::CancelAction wait = std::make_shared<const std::function<void()>>([] {
        // Checked when the action runs and not when it is made, as the static action can outlive
        // the manager.
        if (BgmManager::isExists()) {
            BgmManager::Instance()->SetVolumeMultiplier(1);
        }
    });
    return wait;
}

}  // namespace

REGISTER_COMPONENT(UIPlayAds);

void UIPlayAds::ListFields(FieldList& fields) {
    fields.Add("_placementName", _placementName);
    fields.Add("_remainingText", _remainingText);
    fields.Add("_time", _time);
    fields.Add("_button", _button);
    fields.Add("_timeIcon", _timeIcon);
}

void UIPlayAds::ListActions(ActionList& actions) { actions.Add("Play", this, &UIPlayAds::Play); }

std::string UIPlayAds::placement() const {
    return _placementName.empty() ? std::string(Accounts::normalad) : _placementName;
}

void UIPlayAds::Play() {
    if (Accounts::loginState() != LoginState::None) {
        ShowAd();
    } else {
        StartRoutine(LogInFirst());
    }
}

Routine UIPlayAds::LogInFirst() {
    UINetworkWaiting::Activate(LoginWait(), false);
    Accounts::StartLogin();
    // Two waits, because the state can leave None while the login is still running. Waiting for
    // loginExec alone could also pass before the login has begun.
    co_await While([] { return Accounts::loginState() == LoginState::None; });
    co_await While(Accounts::loginExec);
    if (Accounts::loginState() != LoginState::IsLogined) {
        UINetworkWaiting::Deactivate(LoginWait());
        co_return;
    }
    // The balance reads -1 until it is known, so the sign stays up until it has arrived.
    co_await Until([] { return Accounts::spMoney() != -1; });
    UINetworkWaiting::Deactivate(LoginWait());
    ShowAd();
}

void UIPlayAds::ShowAd() {
    using enum LocalizedTextKey;
    if (NetworkManager::isOnline()) {
        UIDialogNetwork::Instance()->PutConfirm(Localization::Get(UI_AD_DISABLED), nullptr);
        return;
    }
    // The text for a cleared stage names no amount; the other one is filled in with the reward
    // from the title's data.
    const std::string text =
        placement() == kStageClearPlacement
            ? Localization::Get(UI_BEFORE_AD2)
            : Format(Localization::Get(UI_BEFORE_AD), Accounts::GetTitleInt(eTitleValue::AD_REWARD_AMOUNT));
    UIDialogNetwork::Instance()->Put(text, {this, &UIPlayAds::StartVideo}, nullptr);
}

void UIPlayAds::StartVideo() {
    UINetworkWaiting::Activate(VideoWait(), false);
    Accounts::Instance()->ShowAd(BehaviorAction<bool>(
                                     [this](bool granted) {
                                         if (!isActiveAndEnabled()) {
                                             return;
                                         }
                                         UINetworkWaiting::Deactivate(VideoWait());
                                         if (const Ref<UIDialogItemGet> notice = UIDialogItemGet::Instance()) {
                                             notice->Check(nullptr);
                                         }
                                         OnFinished(granted);
                                     },
                                     this),
                                 placement());
}

void UIPlayAds::OnFinished(bool granted) {
    if (onFinished) {
        // Empties onFinished before calling it, so a callback serves one video and may itself set
        // the next one.
        std::exchange(onFinished, nullptr)(granted);
    } else if (!granted) {
        StartRoutine(ShowErrorNextFrame());
    }
}

// Puts up the error one frame later, outside the callback that reported the video's end.
Routine UIPlayAds::ShowErrorNextFrame() {
    co_await NextFrame{};
    UIDialogNetwork::Instance()->PutConfirm(Localization::Get(LocalizedTextKey::UI_SPMONEY_ERROR), nullptr);
}

std::string UIPlayAds::SecToMin(double seconds) {
    // Rounds up, so the display does not reach 00:00 while time is left: 0.2 seconds shows 00:01,
    // and 125.3 becomes 126 and shows 02:06. Minutes do not turn into hours, so 3600 seconds shows
    // 60:00.
    const int whole = static_cast<int>(std::ceil(seconds));
    return Format("{0:00}:{1:00}", whole / 60, whole % 60);
}

void UIPlayAds::SetPlacementRemaining(std::optional<int> count) {
    // OnFrame calls this in each frame, so an unchanged count returns before the text is built
    // again. A count of 2 reads "2/3"; an unknown one leaves the place before the slash blank.
    if (!_remainingText || (_remaining && *_remaining == count)) {
        return;
    }
    _remaining = count;
    _remainingText->SetText(Localization::Get(LocalizedTextKey::UI_GENTEI3) +
                            Format(" {0}/3", count ? Format("{0}", *count) : std::string()));
}

// The countdown takes the place of the views left, which would otherwise still tell of the last view.
void UIPlayAds::SetInteractable(bool interactable) {
    _button->SetInteractable(interactable);
    if (_remainingText) {
        _remainingText->object().SetActive(interactable);
    }
    if (_time) {
        _time->object().SetActive(!interactable);
    }
    if (_timeIcon) {
        _timeIcon->SetActive(!interactable);
    }
}

void UIPlayAds::OnFrame() {
    const bool loggedIn = Accounts::isExists() && Accounts::loginState() == LoginState::IsLogined;
    if (_time && loggedIn) {
        if (const AdInfo* info = Accounts::GetAdInfo(placement())) {
            // The button is locked when no views are left and a reset time above zero is known.
            // With 90 seconds to go it shows 01:30; once the time is no longer above zero, the
            // views left come back and the button opens, even if the count still says 0.
            if (info->PlacementViewsRemaining == 0 && info->PlacementViewsResetMinutesSec &&
                *info->PlacementViewsResetMinutesSec > 0) {
                _time->SetText(SecToMin(*info->PlacementViewsResetMinutesSec));
                SetInteractable(false);
            } else {
                SetPlacementRemaining(info->PlacementViewsRemaining);
                SetInteractable(true);
            }
            return;
        }
        // No data for the placement yet. The first call hides the countdown but also enables the
        // button, so the button's own state has to be set after it.
        SetInteractable(true);
        _button->SetInteractable(!Accounts::loginExec());
        return;
    }
    // Reached without a login, or in a layout that has no countdown. The button then depends on a
    // completed login and not on the views left.
    SetInteractable(true);
    _button->SetInteractable(Accounts::isExists() && !Accounts::loginExec() && loggedIn);
}

}  // namespace zentrox
