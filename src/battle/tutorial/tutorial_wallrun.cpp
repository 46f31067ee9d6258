/*
 * Runs the wall lesson as one routine: intro text, instruction, then a loop that looks at the
 * player's creature once a frame. The loop ends after three unbroken seconds on the wall or at the
 * marker's height, and the routine then ticks the lesson and finishes the level. On touch, a
 * finger hint runs beside it and goes quiet while the player is dashing or on the wall.
 */
#include "battle/tutorial/tutorial_wallrun.h"

#include <algorithm>

#include "creatures/body/creature_body.h"
#include "creatures/legs/leg_controller.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "framework/localization/localization.h"
#include "input/pictures/pad_gui.h"
#include "input/pictures/pad_model.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {

REGISTER_COMPONENT(TutorialWallrun);

void TutorialWallrun::ListFields(FieldList& fields) {
    Tutorial::ListFields(fields);
    fields.Add("_endHeight", _endHeight);
}

Routine TutorialWallrun::TutorialExec() {
    co_await TutPrepare();
    SetText(Localization::Get("TUT_WALL_INTRO"));
    co_await ReadWait();

    const bool touch = UITouchToStick::isActive();
    const std::string instruction = Format(Localization::Get(touch ? "TUT_TOUCH_WALL_ONWALL" : "TUT_WALL_ONWALL"),
                                           GetButtonString(eBUTTONS::FaceUp));
    SetText(instruction);
    // Passing "{0}" and "{1}" through keeps two slots open, so the result is itself a format that
    // the loop fills with the seconds so far and "3.0".
    const std::string timer = Format(Localization::Get("LESSON_COUNTER"), instruction, "{0}", "{1}");
    FreezeMyPosition(false);
    if (touch) {
        SetShakePettern(SHAKE_PETTERN::WALL_RUN);
        SetButtonBlight(eBUTTONS::DirecRight, BLINK_PETTERN::CONTINUOUS);
    }
    SetProhibitWalking(ePROHIBIT_WALK::NONE);
    bool hinting = true;
    // Without a marker this stays false, and only the time on the wall can complete the lesson.
    auto reachedMarker = [this] { return _endHeight && _myBody->centerPos().y >= _endHeight->position().y; };
    float onWall = 0;
    while (_myBody && !reachedMarker()) {
        const Ref<LegController> legs = _myBody->legController();
        if (legs && legs->onWallWalk() && _myBody->transform().position().y > kOnWallHeight) {
            onWall = std::min(kOnWallTime, onWall + Time::delta());
            if (_3dtext) {
                _3dtext->SetText(Format(timer, Format("{0:F1}", onWall), "3.0"));
            }
            if (hinting) {
                hinting = false;
                SetShakePettern(SHAKE_PETTERN::NONE);
            }
        } else {
            // Time on the wall must be unbroken: after 2.9 s, one frame off the wall or below the
            // height starts again from 0.
            onWall = 0;
            if (_myBody->isDash() && hinting) {
                hinting = false;
                SetShakePettern(SHAKE_PETTERN::NONE);
            } else if (!_myBody->isDash() && !hinting) {
                hinting = true;
                SetShakePettern(SHAKE_PETTERN::WALL_RUN);
            }
        }
        if (onWall >= kOnWallTime) {
            break;
        }
        co_await NextFrame();
    }
    Check();
    co_await WaitForSec();
    OnFinish();
}

}  // namespace zentrox
