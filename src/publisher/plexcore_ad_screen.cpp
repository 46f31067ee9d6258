/*
 * Plays one in-game advert at a time over a paused game and reports how it ended. Play stores the
 * two callbacks, which also mark the screen as busy, and starts the countdown; Close, OnDisable or
 * another Play then ends the advert through Answer, which undoes the pause.
 */
#include "publisher/plexcore_ad_screen.h"

#include <cmath>

#include "engine/core/format.h"
#include "engine/scene/actions.h"
#include "engine/scene/routine.h"
#include "engine/ui/controls/button.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "publisher/plx_app_state.h"
#include "publisher/publisher_settings.h"

namespace zentrox::plexcore {

REGISTER_COMPONENT(PlexcoreAdScreen);

void PlexcoreAdScreen::ListFields(FieldList& fields) {
    fields.Add("_screen", _screen);
    fields.Add("_adverts", _adverts);
    fields.Add("_countdown", _countdown);
    fields.Add("_closeButton", _closeButton);
}

void PlexcoreAdScreen::ListActions(ActionList& actions) { actions.Add("Close", this, &PlexcoreAdScreen::Close); }

void PlexcoreAdScreen::OnCreate() {
    _instance = this;
    _screen->SetActive(false);
}

void PlexcoreAdScreen::OnDestroy() {
    // Another screen may have taken over _instance in its OnCreate, and that one must stay
    // registered.
    if (_instance.get() == this) {
        _instance = nullptr;
    }
}

void PlexcoreAdScreen::OnDisable() {
    if (isPlaying()) {
        Answer(false);
    }
}

void PlexcoreAdScreen::Play(bool rewarded, std::function<void()> onWatched, std::function<void()> onClosed) {
    if (isPlaying()) {
        // The advert that plays answers first, as closed.
        Answer(false);
    }
    _onWatched = std::move(onWatched);
    _onClosed = std::move(onClosed);
    _rewarded = rewarded;
    // An unrewarded advert is done from the start, so Close answers onWatched at any moment; a
    // rewarded one must wait for CountDown.
    _done = !rewarded;
    if (!_adverts.empty()) {
        // _shown starts at -1, so three adverts come as 0, 1, 2, 0.
        _shown = (_shown + 1) % static_cast<int>(_adverts.size());
        for (int index = 0; index < static_cast<int>(_adverts.size()); ++index) {
            _adverts[index]->SetActive(index == _shown);
        }
    }
    PlexcoreSystem::SetGamePauseActive(true);
    _screen->SetActive(true);
    StartRoutine(CountDown(PublisherSettings::Get().advertSeconds));
}

Routine PlexcoreAdScreen::CountDown(float seconds) {
    // The game's clock stands still while an advert covers it.
    for (int left = static_cast<int>(std::ceil(seconds)); left > 0 && _rewarded; --left) {
        ShowCountdown(left);
        co_await RealSeconds{1};
    }
    _done = true;
    if (_rewarded) {
        ShowCountdown(0);
    }
}

void PlexcoreAdScreen::ShowCountdown(int seconds) {
    if (!_countdown) {
        return;
    }
    _countdown->SetText(seconds > 0 ? Format(Localization::Get("AD_REWARD_IN"), seconds)
                                    : Localization::Get("AD_REWARD_EARNED"));
}

void PlexcoreAdScreen::Close() {
    if (isPlaying()) {
        Answer(_done);
    }
}

void PlexcoreAdScreen::Answer(bool watched) {
    // Both callbacks are emptied before the screen is hidden, so an OnDisable that this sets off
    // finds nothing to answer. The chosen one runs last, when the old advert is fully cleared, and
    // may therefore start a new Play.
    std::function<void()> answer = watched ? std::exchange(_onWatched, {}) : std::exchange(_onClosed, {});
    _onWatched = {};
    _onClosed = {};
    StopAllRoutines();
    if (_countdown) {
        _countdown->SetText("");
    }
    PlexcoreSystem::SetGamePauseActive(false);
    _screen->SetActive(false);
    if (answer) {
        answer();
    }
}

}  // namespace zentrox::plexcore
