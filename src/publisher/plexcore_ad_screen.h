#pragma once

#include <functional>
#include <vector>

#include "engine/scene/component.h"

namespace zentrox {
class Button;
class TextLocalizerBase;
}  // namespace zentrox

namespace zentrox::plexcore {

/// The adverts of our own, full-screen over everything. A rewarded one counts as watched once its time has run; the
/// close button may end it earlier, without the reward. Each show is answered exactly once, also when the screen goes.
class PlexcoreAdScreen : public Component {
public:
    /// Empty where no scene holds the screen.
    static Ref<PlexcoreAdScreen> Instance() { return _instance; }

    /// Freezes the game and shows the next advert.
    void Play(bool rewarded, std::function<void()> onWatched, std::function<void()> onClosed);
    /// The close button.
    void Close();
    bool isPlaying() const { return static_cast<bool>(_onWatched || _onClosed); }
    /// Which of the adverts shows, counted over the run.
    int shownIndex() const { return _shown; }

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine CountDown(float seconds);
    void Answer(bool watched);
    void ShowCountdown(int seconds);

    static inline Ref<PlexcoreAdScreen> _instance;

    Ref<SceneObject> _screen;                ///< shown while an advert plays
    std::vector<Ref<SceneObject>> _adverts;  ///< one is shown at a time, in turn
    Ref<TextLocalizerBase> _countdown;
    Ref<Button> _closeButton;

    std::function<void()> _onWatched;
    std::function<void()> _onClosed;
    bool _rewarded = false;
    bool _done = false;
    int _shown = -1;
};

}  // namespace zentrox::plexcore
