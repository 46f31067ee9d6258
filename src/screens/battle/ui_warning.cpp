/*
 * Fades the warning in, keeps it blinking and scrolling, and after Fadeout fades it out and
 * deactivates its object. One value, _alpha, drives both the alarm's volume and the strips'
 * opacity, and OnEnable resets it for each activation.
 */
#include "screens/battle/ui_warning.h"

#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"
#include "framework/scenes/fade_manager.h"

namespace zentrox {

REGISTER_COMPONENT(UIWarning);

void UIWarning::ListFields(FieldList& fields) {
    fields.Add("_images", _images);
    fields.Add("_scrollSpeed", _scrollSpeed);
    fields.Add("_fadeTime", _fadeTime);
    fields.Add("_alarm", _alarm);
    fields.Add("_canvasGroup", _canvasGroup);
}

void UIWarning::OnEnable() {
    _played = false;
    _alpha = 0;
    state = State::Normal;
}

void UIWarning::OnFrame() {
    constexpr float kBlinkRadiansPerSecond = 4;
    const float delta = Time::unscaledDelta();
    if (state == State::Normal) {
        SoundAlarmOnce();
    }
    // With a fade time of 0.5, a frame of 0.1 seconds moves this by 0.2, so a full fade takes five
    // such frames.
    _alpha = Clamp01(_alpha + (state == State::Normal ? delta : -delta) / _fadeTime);

    _alarm->SetVolume(_alpha);
    // The sine is shifted into 0 to 1, so the strips blink between invisible and _alpha, while the
    // volume does not blink.
    _canvasGroup->SetOpacity(_alpha * (std::sin(kBlinkRadiansPerSecond * Time::unscaledNow()) + 1) / 2);
    for (const Ref<RawImage>& strip : _images) {
        Rect shown = strip->uvRect();
        shown.x += delta * _scrollSpeed;
        strip->SetUvRect(shown);
    }

    // The exact comparison works because Clamp01 stops the falling value at 0.
    if (state == State::Fadeout && _alpha == 0) {
        object().SetActive(false);
    }
}

void UIWarning::SoundAlarmOnce() {
    if (!_played && !_alarm->isPlaying() && !FadeManager::Instance()->is_fading()) {
        _alarm->SetLoop(false);
        _alarm->Play();
        _played = true;
    }
}

}  // namespace zentrox
