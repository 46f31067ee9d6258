#pragma once

#include <optional>

#include "engine/scene/component.h"

namespace zentrox {

class Animator;

/// A panel that reads menu inputs. It follows the controllers' clock, so that during a battle it sees the same presses
/// as the creatures do, and it sees none during a scene change.
class ControlledUI : public Component {
public:
    /// Shows the panel, and leaves a running fade-out alone.
    void FadeIn() { object().SetActive(true); }
    /// Shows the panel, cutting a running fade-out short.
    virtual void Activate();
    /// Hides the panel, after its animation if it has one.
    virtual void FadeOut();

    bool canFadeout() const { return isActiveAndEnabled() && _fadeOutAnim && !_fadeOutState.empty(); }
    bool isFadingOut() const { return static_cast<bool>(_fadingOut); }

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnStep() override;
    void OnFrame() override;
    void OnDisable() override { ControlledUI::FadeoutFinish(); }

    /// Once for each reading of the controllers.
    virtual void ControlUpdate() {}
    virtual void FadeoutFinish() { _fadingOut.reset(); }
    /// Plays the fade-out state through once.
    virtual Routine FadeOutExecBase();
    virtual Routine FadeOutExec();

    /// It stays set when deactivation ends the routine, so that the disable hook can tell a fade was cut short.
    std::optional<RoutineHandle> _fadingOut;

private:
    Ref<Animator> _fadeOutAnim;
    std::string _fadeOutState = "fadeout";
};

}  // namespace zentrox
