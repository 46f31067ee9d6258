#pragma once

// What the basic lesson's steps share: its counts, the words for the device in use, and the running lesson.

#include <array>
#include <string>
#include <string_view>

#include "battle/tutorial/tutorial_basic.h"
#include "engine/core/format.h"
#include "framework/localization/localization.h"
#include "input/control_manager.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox::basic_lesson {

inline constexpr int kLeft = 0;
inline constexpr int kRight = 1;
inline constexpr int kMoveStick = 2;
inline constexpr float kRangeToCount = 0.2f;  ///< of an arm's box, before its first practice counts
inline constexpr float kFirstArmSeconds = 3;
inline constexpr int kHitsToLand = 2;
inline constexpr float kTiredDamage = 80;
inline constexpr float kCountedDamage = 100;
inline constexpr float kFlipAfter = 10;
inline constexpr int kGuards = 4;
inline constexpr float kCatchSeconds = 5;
inline constexpr float kPullAcceleration = 50;
inline constexpr float kNearTeacher = 10;  ///< units on the ground, within which the player first walks back

inline constexpr std::array kEightDirections{eBUTTONS::LStickUp,   eBUTTONS::LStickRight, eBUTTONS::LStickDown,
                                             eBUTTONS::LStickLeft, eBUTTONS::RStickUp,    eBUTTONS::RStickRight,
                                             eBUTTONS::RStickDown, eBUTTONS::RStickLeft};

/// On the keyboard the mouse moves both arms, and its picture shows it moving.
inline constexpr std::array kMouseArms{eBUTTONS::RStickRight, eBUTTONS::RStickUp};

inline std::string Words(std::string_view key) { return Localization::Get(key); }

/// The keyboard's players move their arms with the mouse, and read how.
inline std::string ArmWords(std::string_view key) {
    return Words(ControlManager::mouseAndKeyboad() ? std::string(key) + "_MOUSE" : std::string(key));
}

inline bool TouchOn() { return UITouchToStick::isActive(); }
inline bool OnPad() { return !TouchOn() && ControlManager::controlDevice() == eControlDevice::Pad; }

/// Text at the top while the touch controls would cover the box's own place.
inline int TouchTop() { return TouchOn() ? 1 : 0; }

inline Ref<TutorialBasic> Running() {
    const Ref<TutorialBasic> lesson = Tutorial::InstanceIfExist().As<TutorialBasic>();
    return lesson && Tutorial::tutorialExec() ? lesson : nullptr;
}

inline std::string Counter(std::string_view format, std::string_view key, float done, float whole) {
    return Format(format, Words(key), Format("{0:F1}", done), Format("{0:F1}", whole));
}

inline Vector2 MoveStick() {
    return UITouchToStick::isExists() ? UITouchToStick::Instance()->GetStick(kMoveStick) : Vector2{};
}

}  // namespace zentrox::basic_lesson
