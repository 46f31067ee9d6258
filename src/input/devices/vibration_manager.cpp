/*
 * Turns vibration requests into motor levels for each local player's pads. `VibEvent` applies the
 * settings and works out an end time, and `SetVibration` queues the result by player and motor.
 * Each frame `OnFrame` drops what has ended and sends the strongest remaining level to the pads.
 */
#include "input/devices/vibration_manager.h"

#include "engine/input/controllers/controllers.h"
#include "engine/input/input.h"
#include "framework/settings/configure.h"
#include "input/control_manager.h"

namespace zentrox {
namespace {

/// Seconds, in the order of `eVibEvent`.
constexpr std::array vibEventLength{0.01f, 0.1f, 0.1f, 0.1f, 0.05f, 0.05f, 0.3f, 0.1f};

}  // namespace

REGISTER_COMPONENT(VibrationManager);

void VibrationManager::VibEvent(eVibEvent vibEvent, int playerId, int right, float magnitude) {
    // Tested only on request, so a vibration already queued still runs out its time after the
    // setting is turned off.
    if (!Configure::vibEnable() || ControlManager::IsEasyControl(playerId)) {
        return;
    }
    const float end = Time::now() + vibEventLength.at(ToInt(vibEvent));
    for (const int motor : {0, 1}) {
        if (right == motor || right == kBothMotors) {
            SetVibration(playerId, motor, magnitude, end, vibEvent);
        }
    }
}

void VibrationManager::SetVibration(int playerId, int right, float value, float time, eVibEvent vibEvent) {
    if (playerId < 0 || playerId >= kLocalPlayerCount) {
        return;
    }
    // `right` must be 0 or 1 here: `at` throws for `kBothMotors`, which is why `VibEvent` splits
    // it into two calls.
    if (std::vector<VibTime>& vibes = _vibInfos[playerId].at(right); vibes.size() < VIB_LENGTH) {
        vibes.push_back({time, value, vibEvent});
    }
}

void VibrationManager::OnFrame() {
    // Not only as many players as there are pads: one that is unplugged leaves a gap.
    for (int playerId = 0; playerId < kLocalPlayerCount; ++playerId) {
        UpdateVibration(playerId);
    }
}

void VibrationManager::UpdateVibration(int playerId) {
    VibInfos& motors = _vibInfos[playerId];
    for (std::vector<VibTime>& vibes : motors) {
        std::erase_if(vibes, [](const VibTime& vibe) { return vibe._endTime < Time::now(); });
    }

    // A stopped clock never passes an end time, so a pause needs its own case. The entries stay
    // queued and go on when the clock does.
    const Vector2 levels = Time::scale() == 0 ? Vector2::zero : Vector2{GetValue(motors[0]), GetValue(motors[1])};
    for (const int padId : Controllers::Player(playerId).padIds()) {
        Controllers::FindPad(padId)->SetRumble(levels.x, levels.y);
    }
}

// The strongest vibration wins instead of the sum: 0.3 and 0.5 give 0.5. `ScissorReady` adds
// nothing to the level, though it still takes one of the motor's places.
float VibrationManager::GetValue(const std::vector<VibTime>& vibes) {
    float level = 0;
    for (const VibTime& vibe : vibes) {
        if (vibe._vibEvent == eVibEvent::OnHitGround) {
            level = std::max(level, vibe._value * _random.Value());
        } else if (vibe._vibEvent == eVibEvent::ScissorAttack) {
            level = std::max(level, _random.Value());
        } else if (vibe._vibEvent != eVibEvent::ScissorReady) {
            level = std::max(level, vibe._value);
        }
    }
    return level;
}

void MobileVibrationMng::ShortVibration() {
    constexpr int kTickMilliseconds = 3;
    Vibrate(kTickMilliseconds);
}

void MobileVibrationMng::Vibrate(int milliseconds) {
    if (Configure::vibEnable()) {
        Input::Vibrate(milliseconds);
    }
}

}  // namespace zentrox
