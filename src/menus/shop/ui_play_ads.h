#pragma once

#include <optional>

#include "engine/core/callback.h"
#include "engine/scene/component.h"

namespace zentrox {

class Button;
class TextLocalizerBase;

/// The button that offers a rewarded video for SP. While its placement has views left it shows how many; once none are
/// left it shows the time until they come back, and cannot be pressed.
class UIPlayAds : public Component {
public:
    static constexpr std::string_view kStageClearPlacement = "StageClearAd";

    void Play();
    void ShowAd();
    void OnFinished(bool granted);
    void SetPlacementRemaining(std::optional<int> count);
    void SetInteractable(bool interactable);
    /// As "mm:ss", the seconds rounded up.
    static std::string SecToMin(double seconds);
    /// The advert service's placement that the button plays.
    std::string placement() const;

    /// Set by the screen that shows the button; taken by the first answer.
    Callback<bool> onFinished;

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnFrame() override;

private:
    Routine LogInFirst();
    Routine ShowErrorNextFrame();
    void StartVideo();

    std::string _placementName;
    Ref<TextLocalizerBase> _remainingText;  ///< optional
    Ref<TextLocalizerBase> _time;           ///< optional
    Ref<Button> _button;
    Ref<SceneObject> _timeIcon;                    ///< optional
    std::optional<std::optional<int>> _remaining;  ///< what the text shows; empty until it shows anything
};

}  // namespace zentrox
