#pragma once

#include "engine/input/input_queue.h"
#include "tests/battle/battle_fixture.h"
#include "touch/layouts/sign_layout.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {

/// A battle on a 1920x1080 phone, played with fingers through the same queue as a real screen.
class TouchBattleTest : public BattleTest {
protected:
    using Sign = UITouchToStickScreenEasy1::eSwipeSign;

    /// Places that are on no button.
    static constexpr Vector2 kLeftHalf{600, 600};
    static constexpr Vector2 kRightHalf{1350, 420};
    static constexpr Vector2 kPauseCorner{90, 1020};
    static constexpr Vector2 kSkillButton{1520, 570};

    explicit TouchBattleTest(Edition edition = Edition::Phone)
        : BattleTest({.edition = edition, .width = 1920, .height = 1080}) {}

    /// Each of these runs the frame in which it happens.
    void Finger(int finger, TouchPhase phase, Vector2 position) {
        QueueInput(input_events::FingerChanged{finger, phase, position});
        Frame();
    }
    void Press(int finger, Vector2 position) { Finger(finger, TouchPhase::Began, position); }
    void Move(int finger, Vector2 position) { Finger(finger, TouchPhase::Moved, position); }
    void Lift(int finger, Vector2 position) { Finger(finger, TouchPhase::Ended, position); }

    /// The finger lifts `frames` after it has landed.
    void Tap(Vector2 position, int frames = 4) {
        constexpr int kTappingFinger = 9;
        Press(kTappingFinger, position);
        Frames(frames - 1);
        Lift(kTappingFinger, position);
    }

    void Frame() {
        RunFrames(1);
        afterFrame.Raise();
    }
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            Frame();
        }
    }

    static UITouchToStick& controls() { return *UITouchToStick::Instance(); }
    static UITouchToStickScreenEasy1& layout() { return *controls().voskScreen().As<UITouchToStickScreenEasy1>(); }
    static Vector2 At(Vector3 position) { return {position.x, position.y}; }
    static Vector2 WalkButton(eDirection way) {
        return At(layout().GetDirectionalButtonPos(ToInt(way))) + Vector2{0, 75};
    }
    /// The `Pickup` and `Throw` signs share it.
    static Vector2 GadgetSign(int right) { return At(layout().SignPosition(Sign::Pickup, right)); }

    Event<> afterFrame;
};

}  // namespace zentrox
