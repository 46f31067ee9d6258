#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math/geometry.h"
#include "engine/render/renderer.h"
#include "input/pictures/pad_gui.h"

namespace zentrox {

class Camera;
class Material;

/// The moves that a moving picture of a controller shows. Each picture names an animation state for each.
NAMED_ENUM(SHAKE_PETTERN, int, NONE, MOVE, LEFT, RIGHT, UP, OPEN, SHOULDER, STICK, SHAKE_PUNCH, STICK_OPEN, STICK_UP,
           ROT_RIGHT, LS, RS, SS, ROT_LEFT, SWING, PUNCHING_R, PUNCHING_L, LEFT_STICK, RIGHT_STICK_R, RIGHT_STICK_L,
           L3R3, DASH, DEFAULT, RIGHT_ARM, LEFT_ARM, WALL_RUN, STREACH, SCISSOR_STAY, FLICK_DOWN, FLICK_OUT_L,
           FLICK_OUT_R, FLICK_IN);

/// A picture of a controller that moves to show a move.
class IMotionControllerUI {
public:
    virtual ~IMotionControllerUI() = default;

    virtual SHAKE_PETTERN shakePattern() const = 0;
    /// Starts the hint of that move; `NONE` stops hinting.
    virtual void SetShakePattern(SHAKE_PETTERN pattern) = 0;
    virtual void SetShoulderVisible(bool visible) = 0;
    virtual SceneObject* gameObject() = 0;
};

/// The poses of a hand that holds a motion controller.
NAMED_ENUM(eFingerPose, int, Default, LSL, LSR, LSL2, LSR2, OPEN, OPEN_L, OPEN_R, FACE);

/// Whether a motion controller is in use. Never on the desktop or phone editions, so nothing here is shown there; the
/// pictures exist for the editions that have them, which say so as they start.
bool HasMotionController();
void SetMotionControllerPresent(bool present);

/// The flat pad picture with the moves drawn as animations, and shoulder buttons that can be hidden.
class PadGUIjoycon : public PadGUI, public IMotionControllerUI {
public:
    SHAKE_PETTERN shakePattern() const override { return _shakePettern; }
    /// Cross-fades to the move's state over 0.1 s; `OPEN` cuts.
    void SetShakePattern(SHAKE_PETTERN pattern) override;
    /// The images of both shoulders and both triggers.
    void SetShoulderVisible(bool visible) override;
    SceneObject* gameObject() override { return &object(); }

protected:
    void ListFields(FieldList& fields) override;

private:
    std::vector<std::string> _states;  ///< by move
    SHAKE_PETTERN _shakePettern = SHAKE_PETTERN::NONE;
};

/// A model of a controller, with a renderer for each button and an animator for the moves.
class PadModel : public PadGUIBase, public IPadGUI, public IMotionControllerUI {
public:
    SHAKE_PETTERN shakePattern() const override { return _shakePattern.value(); }
    /// Starts the move when it differs from the one shown, and lifts a loop stop and a frozen time in any case.
    void SetShakePattern(SHAKE_PETTERN pattern) override;
    void SetShoulderVisible(bool /*visible*/) override {}

    /// Holds a looping move at the end of its cycle.
    bool loopStop() const { return _loopStop; }
    void SetLoopStop(bool stop);
    /// Shows the move at that many seconds in and holds it there.
    void SetTime(float time);
    void ClearTime() { _time = 0; }
    float GetAnimSpeed() const;
    virtual float crossFadeTime() const { return 0.1f; }
    /// Each button's own material, saved at the first ask.
    const std::vector<AssetRef<Material>>& backupMaterials();

    /// Lit buttons take the lit material, the others their own.
    void SetBlight(const std::vector<eBUTTONS>& buts, const std::string& anim, BLINK_PETTERN pettern) override;
    void SetBlight(eBUTTONS but, const std::string& anim, BLINK_PETTERN pettern) override;
    ePADTYPE padType() const override { return ePADTYPE::PAD; }
    int cameraIndex() const override { return 0; }
    SceneObject* gameObject() override { return &object(); }
    const std::vector<eBUTTONS>& selectedButtons() const override { return _selectedButtons; }

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;
    virtual void OnStateChange(int index);
    void LoopStop();

    std::vector<Ref<Renderer>> _buttons;  ///< by button, to `RSR`
    AssetRef<Material> _blightMaterial;
    Ref<Animator> _animator;
    std::vector<AssetRef<Material>> _backupMaterials;
    std::vector<std::string> _states;  ///< by move; empty for none
    std::vector<float> _animspeed;     ///< by move; 1 beyond its end
    Observable<SHAKE_PETTERN> _shakePattern{SHAKE_PETTERN::NONE};
    int _state = 0;
    bool _loopStop = false;
    float _time = 0;  ///< the frozen time, or 0
};

/// The controller model with the hands that hold it.
class PadModelJoycon : public PadModel {
public:
    /// Shows or hides the hands.
    void SetHandVisible(bool hand);
    void SetHandBlink(int index, bool blink);
    /// Also shows the hands.
    void SetFinger(int index, eFingerPose finger);
    eFingerPose fingerPose(int index) const { return _fingerPose.at(static_cast<size_t>(index)); }

protected:
    void ListFields(FieldList& fields) override;

    std::vector<Ref<SceneObject>> _joycons;
    std::vector<Ref<SceneObject>> _hands;
    float _nerFov = 42.1f;
    Ref<Camera> _camera;
    std::vector<Ref<Animator>> _handAnimators;  ///< 0 left, 1 right
    std::vector<std::string> _fingerPoses;      ///< by pose
    std::array<eFingerPose, 2> _fingerPose{eFingerPose::Default, eFingerPose::Default};
    std::array<bool, 2> _blink{false, false};
};

/// The hands model, whose camera can move to another part of the screen. Its moves cut instead of blending.
class PadModelJoyconMan : public PadModelJoycon {
public:
    MEMBER_ENUM(eCameraMode, int, Default, CenterMini);

    float crossFadeTime() const override { return 0; }
    void SetCameraMode(eCameraMode mode);

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    std::vector<Rect> _cameraModeRects;  ///< by mode; the first is the camera's own
};

/// A picture that shows the moves alone.
class PadSixAxis : public Component, public IMotionControllerUI {
public:
    SHAKE_PETTERN shakePattern() const override { return _shakePattern.value(); }
    void SetShakePattern(SHAKE_PETTERN pattern) override { _shakePattern.Set(pattern); }
    void SetShoulderVisible(bool /*visible*/) override {}
    SceneObject* gameObject() override { return &object(); }

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    Ref<Animator> _animator;
    std::vector<std::string> _states;
    Observable<SHAKE_PETTERN> _shakePattern{SHAKE_PETTERN::NONE};
};

}  // namespace zentrox
