#pragma once

#include <optional>

#include "framework/singletons/singleton_behaviour_dont_destroy.h"

namespace zentrox {

class UiGroup;

/// Where the game begins. Behind the logo it brings in the managers, waits for the data and the save, and opens the
/// first scene; then it fades the logo out and removes itself.
class Initializer : public SingletonBehaviourDontDestroy<Initializer> {
public:
    /// Start-up is over.
    static bool isReady() { return _isReady; }

    /// For tools and tests: the scene to open in place of the boot scene's choice, or the empty text for none.
    static void OverrideFirstScene(std::string scene) { _firstSceneOverride = std::move(scene); }
    /// Only notes in the log that it was asked; a hook for start-up questions that the game does not ask yet.
    static void Confirm();

protected:
    void ListFields(FieldList& fields) override;
    Routine OnStartRoutine() override;

private:
    static Routine LoadManagers();
    Routine OpenFirstScene(std::string scene);
    Routine FadeLogoOut();

    static inline bool started = false;
    static inline bool _isReady = false;
    static inline std::optional<std::string> _firstSceneOverride;

    std::string _firstScene;
    Ref<UiGroup> _logo;
    Ref<UiGroup> _controller;  ///< a second picture, which goes as soon as the first scene is open
};

}  // namespace zentrox
