#pragma once

#include <array>
#include <string>
#include <vector>

#include "input/pictures/pad_model.h"

namespace zentrox {

class Image;
class UiGroup;
class UiRect;

/// The picture of the touch screen that lessons show in place of a pad while the touch controls are active. It lies
/// over the live controls: highlighting a button lights the control of the battle layout that does its work, and a
/// move is shown by fingers, arrows and lit halves and edges of the screen.
class PadGUITouchScreen : public PadGUIBase, public IPadGUI, public IMotionControllerUI {
public:
    /// What a move shows: the state that each finger plays (empty hides it), and which arrows, halves and edges are
    /// lit.
    struct ShakeState {
        std::vector<std::string> _states;
        std::vector<bool> _arrow;
        std::vector<bool> _halfscreen;
        std::vector<bool> _edgescreen;
        void ListFields(FieldList& fields);
    };

    /// Shows each highlight whose button is listed; an empty list hides them all and leaves the picture as it was, any
    /// other also shows the picture.
    void SetBlight(const std::vector<eBUTTONS>& buts, const std::string& anim, BLINK_PETTERN pettern) override;
    void SetBlight(eBUTTONS but, const std::string& anim, BLINK_PETTERN pettern) override;
    ePADTYPE padType() const override { return ePADTYPE::PAD; }
    int cameraIndex() const override { return 0; }
    SceneObject* gameObject() override { return &object(); }
    const std::vector<eBUTTONS>& selectedButtons() const override { return _noButtons; }

    SHAKE_PETTERN shakePattern() const override { return _shakePettern; }
    void SetShakePattern(SHAKE_PETTERN pattern) override;
    void SetShoulderVisible(bool /*visible*/) override {}

    /// Holds the fingers at the end of their cycle, or lets them go on.
    void SetShakeLoopStop(bool stop);
    void SetFingerActive(int i, bool on);
    void SetArrowActive(int i, bool on);
    void SetHalfScreenActive(int i, bool on);
    void SetEdgeScreenActive(int i, bool on);
    void SetFingerPos(int i, Vector3 position);
    /// Fades finger i, and with it its arrow when hidden.
    void SetFingerVisible(int i, bool visible);

    bool IsFingerShown(int i) const;
    bool IsFingerVisible(int i) const;
    bool IsHighlightShown(eBUTTONS but) const;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;

    /// Places the highlights on the live controls, once they are ready.
    virtual Routine Prepare();
    Routine PrepareBase();
    /// Runs on the battle's object, so that a hidden picture is still made ready.
    RoutineHandle StartOnBattle(Routine routine);

    Ref<UiGroup> _canvasGroup;
    std::array<Ref<Image>, 2> _halfScreen;
    std::array<Ref<Image>, 2> _screenEdge;
    std::array<Ref<Animator>, 2> _animators;  ///< a finger each, 0 left and 1 right
    std::array<Ref<Image>, 2> _images;
    std::array<Ref<UiGroup>, 2> _canvasFinger;
    std::array<Ref<UiRect>, 2> _arrows;
    std::array<Ref<UiGroup>, 2> _canvasArrows;
    std::array<Vector2, 2> _leftRightDefaultPos{};
    std::array<Ref<UiGroup>, 3> _guardButton;  ///< left, right, and the walk control's marker
    std::array<Ref<UiGroup>, 2> _purgeButton;
    Ref<UiGroup> _skillButton;
    bool _paused = false;
    std::vector<ShakeState> _states;  ///< by move
    SHAKE_PETTERN _shakePettern = SHAKE_PETTERN::NONE;

private:
    void PlayShakeState(const ShakeState& state);

    static inline const std::vector<eBUTTONS> _noButtons;
};

/// The picture for the layout that aims and walks for the player, with its stretch, gadget and target controls.
class PadGUITouchScreenEasy : public PadGUITouchScreen {
public:
    void SetBlight(const std::vector<eBUTTONS>& buts, const std::string& anim, BLINK_PETTERN pettern) override;
    using PadGUITouchScreen::SetBlight;
    void SetShakePattern(SHAKE_PETTERN pattern) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnLateFrame() override;
    Routine Prepare() override;

private:
    void PointAtOtherEnemy();

    std::array<Ref<UiGroup>, 2> _streachButton;
    Ref<UiGroup> _gunButton;
    Ref<SceneObject> _targetButton;
};

}  // namespace zentrox
