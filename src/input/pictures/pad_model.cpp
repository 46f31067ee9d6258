/*
 * Drives moving pictures of a controller: an animator acts out the current move, while in the
 * models the button renderers swap between their own material and the lit one. There a move goes
 * through an observable, whose subscriber, made in `OnStart`, picks the animation state. `OnFrame`
 * then repaints the selected buttons and decides whether the animator runs, stops at a loop's end
 * or stays frozen; `_loopStop`, `_time` and the animator's speed carry that decision between
 * calls. Moves, buttons and poses serve as indexes into lists that may be shorter than their
 * enums.
 */
#include "input/pictures/pad_model.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"

namespace zentrox {
namespace {

constexpr float kLoopEnd = 0.95f;  ///< of a cycle, past which a held loop stops
constexpr float kFadeSeconds = 0.1f;

bool motionControllerPresent = false;

/// Stops a looping state that is near the end of a cycle; answers whether it did.
bool StopAtLoopEnd(Animator& animator) {
    const float time = animator.normalizedTime();
    // The time counts whole cycles too, so only its fraction matters: 2.97 is 0.97 of the way
    // through the third cycle and stops, while 3.10 runs on.
    if (animator.stateLoops() && time - std::floor(time) > kLoopEnd) {
        animator.SetSpeed(0);
        return true;
    }
    return false;
}

}  // namespace

REGISTER_COMPONENT(PadGUIjoycon);
REGISTER_COMPONENT(PadModel);
REGISTER_COMPONENT(PadModelJoycon);
REGISTER_COMPONENT(PadModelJoyconMan);
REGISTER_COMPONENT(PadSixAxis);

// Set by an edition played with motion controllers as it starts; the desktop and phone editions never set it, so the
// motion controller's pictures stay hidden there.
bool HasMotionController() { return motionControllerPresent; }
void SetMotionControllerPresent(bool present) { motionControllerPresent = present; }

void PadGUIjoycon::ListFields(FieldList& fields) {
    PadGUI::ListFields(fields);
    fields.Add("_states", _states);
}

void PadGUIjoycon::SetShakePattern(SHAKE_PETTERN pattern) {
    // A caller may ask for the same move every frame without restarting its animation.
    if (pattern == _shakePettern) {
        return;
    }
    const int index = ToInt(pattern);
    if (_animator && index >= 0 && index < std::ssize(_states)) {
        if (pattern == SHAKE_PETTERN::OPEN) {
            _animator->Play(_states[index], 0);
        } else {
            _animator->CrossFade(_states[index], kFadeSeconds);
        }
    }
    // Recorded even when there was no state to play, so asking for that move again does nothing.
    _shakePettern = pattern;
}

void PadGUIjoycon::SetShoulderVisible(bool visible) {
    for (const eBUTTONS button : {eBUTTONS::LB, eBUTTONS::LT, eBUTTONS::RB, eBUTTONS::RT}) {
        if (ToInt(button) < std::ssize(_images) && _images[ToInt(button)]) {
            _images[ToInt(button)]->SetEnabled(visible);
        }
    }
}

void PadModel::ListFields(FieldList& fields) {
    fields.Add("_buttons", _buttons);
    fields.Add("_blightMaterial", _blightMaterial);
    fields.Add("_animator", _animator);
    fields.Add("_states", _states);
    fields.Add("_animspeed", _animspeed);
}

void PadModel::OnStart() {
    // A move that is set while the model is disabled changes the value but plays nothing.
    _shakePattern.Subscribe(this, [this](SHAKE_PETTERN pattern) {
        if (isActiveAndEnabled()) {
            OnStateChange(ToInt(pattern));
        }
    });
    // The materials must be saved before the first lit one is assigned, or that would be taken for
    // a button's own. `SetBlight` and `OnFrame` ask for them first for the same reason.
    backupMaterials();
}

// Back to `NONE`, so that the same move counts as a change, and plays, when it is asked for after
// the model is enabled again.
void PadModel::OnDisable() { _shakePattern.Set(SHAKE_PETTERN::NONE); }

// Repeating the current move resumes a halted model: with both fields cleared, the next `OnFrame`
// finds speed 0 without a reason for it and restores the speed.
void PadModel::SetShakePattern(SHAKE_PETTERN pattern) {
    _loopStop = false;
    _shakePattern.Set(pattern);
    _time = 0;
}

void PadModel::SetLoopStop(bool stop) {
    if (stop != _loopStop) {
        _loopStop = stop;
        // Lifting the stop needs no call, since `OnFrame` restores the speed.
        if (stop) {
            LoopStop();
        }
    }
}

float PadModel::GetAnimSpeed() const { return _state < std::ssize(_animspeed) ? _animspeed[_state] : 1; }

const std::vector<AssetRef<Material>>& PadModel::backupMaterials() {
    if (_backupMaterials.empty()) {
        for (const Ref<Renderer>& renderer : _buttons) {
            // A missing renderer still gets an entry, which keeps these indexes equal to those of
            // `_buttons`.
            _backupMaterials.push_back(renderer ? renderer->sharedMaterial() : AssetRef<Material>{});
        }
    }
    return _backupMaterials;
}

void PadModel::OnStateChange(int index) {
    // A move without a state leaves the previous one running, and `_state` with it, so the speed
    // still belongs to what is shown.
    if (index < 0 || index >= std::ssize(_states) || _states[index].empty() || !_animator) {
        return;
    }
    _state = index;
    if (index == ToInt(SHAKE_PETTERN::OPEN)) {
        _animator->Play(_states[index], 0);
    } else {
        _animator->CrossFade(_states[index], crossFadeTime());
    }
    // Needs the new `_state`, and also restarts an animator that was left at speed 0.
    _animator->SetSpeed(GetAnimSpeed());
}

void PadModel::LoopStop() {
    // Until the last 5% of a cycle the normal speed is set, so the move plays on to its end. A
    // frozen time blocks that, or the held picture would start to move.
    if (!_animator || StopAtLoopEnd(*_animator) || _time != 0) {
        return;
    }
    _animator->SetSpeed(GetAnimSpeed());
}

void PadModel::SetTime(float time) {
    if (!_animator) {
        return;
    }
    const std::string state = _animator->stateName();
    const float length = _animator->LengthOf(state);
    // `Play` takes a share of the state's length, not seconds: 0.5 s into a state of 2 s is 0.25.
    // A length of 0 starts from the beginning instead of dividing by it.
    _animator->Play(state, length > 0 ? time / length : 0);
    _animator->SetSpeed(0);
    // A value other than 0 keeps `OnFrame` and `LoopStop` from setting the speed back.
    _time = time;
}

void PadModel::SetBlight(const std::vector<eBUTTONS>& buts, const std::string& /*anim*/, BLINK_PETTERN pettern) {
    const std::vector<AssetRef<Material>>& saved = backupMaterials();
    // All buttons are restored first because `OnFrame` repaints just the selected ones; a button
    // that left the selection would otherwise stay lit.
    for (int i = 0; i < std::ssize(_buttons); ++i) {
        if (_buttons[i]) {
            _buttons[i]->SetSharedMaterial(saved[i]);
        }
    }
    for (const eBUTTONS but : buts) {
        if (ToInt(but) >= 0 && ToInt(but) < std::ssize(_buttons) && _buttons[ToInt(but)]) {
            _buttons[ToInt(but)]->SetSharedMaterial(_blightMaterial);
        }
    }
    _selectedButtons = buts;
    _blinkPettern = pettern;
}

void PadModel::SetBlight(eBUTTONS but, const std::string& anim, BLINK_PETTERN pettern) {
    SetBlight(std::vector{but}, anim, pettern);
}

void PadModel::OnFrame() {
    const std::vector<AssetRef<Material>>& saved = backupMaterials();
    for (int i = 0; i < std::ssize(_selectedButtons); ++i) {
        const int button = ToInt(_selectedButtons[i]);
        if (button >= 0 && button <= ToInt(eBUTTONS::RSR) && button < std::ssize(_buttons) && _buttons[button]) {
            // `IsBlinking` gets the place in the selection, while the materials go by button.
            _buttons[button]->SetSharedMaterial(IsBlinking(i) ? _blightMaterial : saved[button]);
        }
    }
    if (_loopStop) {
        LoopStop();
    } else if (_animator && _animator->speed() == 0 && _time == 0) {
        _animator->SetSpeed(GetAnimSpeed());
    }
}

void PadModelJoycon::ListFields(FieldList& fields) {
    PadModel::ListFields(fields);
    fields.Add("joycons", _joycons);
    fields.Add("_hands", _hands);
    fields.Add("_nerFov", _nerFov);
    fields.Add("_camera", _camera);
    fields.Add("_handAnimators", _handAnimators);
    fields.Add("fingerPoses", _fingerPoses);
}

void PadModelJoycon::SetHandVisible(bool hand) {
    for (const Ref<SceneObject>& object : _hands) {
        if (object) {
            object->SetActive(hand);
        }
    }
    if (_camera) {
        _camera->SetFieldOfView(_nerFov);
    }
}

void PadModelJoycon::SetHandBlink(int index, bool blink) {
    if (index < 0 || index > 1 || blink == _blink[index]) {
        return;
    }
    // Remembered for each hand, so a repeated call does not start the animation over.
    _blink[index] = blink;
    if (index < std::ssize(_handAnimators) && _handAnimators[index]) {
        _handAnimators[index]->Play(blink ? "blink" : "default");
    }
}

void PadModelJoycon::SetFinger(int index, eFingerPose finger) {
    // Comes before the checks, so that asking again for the current pose still brings back hidden
    // hands.
    SetHandVisible(true);
    if (index < 0 || index > 1 || finger == _fingerPose[index]) {
        return;
    }
    _fingerPose[index] = finger;
    if (index < std::ssize(_handAnimators) && _handAnimators[index] && ToInt(finger) < std::ssize(_fingerPoses)) {
        _handAnimators[index]->CrossFade(_fingerPoses[ToInt(finger)], kFadeSeconds);
    }
}

void PadModelJoyconMan::ListFields(FieldList& fields) {
    PadModelJoycon::ListFields(fields);
    fields.Add("_cameraModeRects", _cameraModeRects);
}

void PadModelJoyconMan::OnStart() {
    if (_camera) {
        if (_cameraModeRects.empty()) {
            _cameraModeRects.resize(1);
        }
        // Taken before the first `SetCameraMode`, so that `Default` gives back the camera's own
        // rectangle. It replaces whatever the list held there.
        _cameraModeRects[0] = _camera->viewport();
    }
    PadModelJoycon::OnStart();
    SetCameraMode(eCameraMode::Default);
}

void PadModelJoyconMan::SetCameraMode(eCameraMode mode) {
    // A mode without a rectangle keeps the present viewport.
    if (_camera && ToInt(mode) < std::ssize(_cameraModeRects)) {
        _camera->SetViewport(_cameraModeRects[ToInt(mode)]);
    }
}

void PadSixAxis::ListFields(FieldList& fields) {
    fields.Add("_animator", _animator);
    fields.Add("_states", _states);
}

void PadSixAxis::OnStart() {
    _shakePattern.Subscribe(this, [this](SHAKE_PETTERN pattern) {
        const int index = ToInt(pattern);
        // `OPEN` blends here like the other moves, and a move without a state leaves the last
        // animation running.
        if (_animator && index < std::ssize(_states) && !_states[index].empty()) {
            _animator->CrossFade(_states[index], kFadeSeconds);
        }
    });
}

}  // namespace zentrox
