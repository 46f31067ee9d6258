#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class AudioSource;
class RawImage;
class UiGroup;

/// The blinking alarm strips before the last level of a stage. They run in real time from their activation.
class UIWarning : public Component {
public:
    /// Ends with the object inactive.
    void Fadeout() { state = State::Fadeout; }

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;
    void OnFrame() override;

private:
    enum class State { Normal, Fadeout };

    void SoundAlarmOnce();

    std::vector<Ref<RawImage>> _images;
    float _scrollSpeed = 1;  ///< texture widths a second
    float _fadeTime = 0.5f;  ///< seconds
    Ref<AudioSource> _alarm;
    Ref<UiGroup> _canvasGroup;

    State state = State::Normal;
    float _alpha = 0;
    bool _played = false;
};

}  // namespace zentrox
