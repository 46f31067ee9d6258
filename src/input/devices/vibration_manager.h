#pragma once

#include <array>
#include <vector>

#include "engine/core/math/random.h"
#include "framework/singletons/singleton_behaviour_dont_destroy.h"
#include "input/buttons.h"
#include "input/vibration_event.h"

namespace zentrox {

/// Mixes the knocks of a fight into the levels of each player's two pad motors. They run on the scaled clock, so slow
/// motion draws them out and a pause silences them.
class VibrationManager : public SingletonBehaviourDontDestroy<VibrationManager> {
public:
    static constexpr int kBothMotors = 2;

    /// `right` is 0 for the left motor, 1 for the right, or `kBothMotors`.
    void VibEvent(eVibEvent vibEvent, int playerId, int right, float magnitude);
    /// Runs one motor until the scaled clock passes `time`.
    void SetVibration(int playerId, int right, float value, float time, eVibEvent vibEvent);

protected:
    void OnFrame() override;

private:
    static constexpr size_t VIB_LENGTH = 5;  ///< vibrations at once on one motor; more are dropped

    struct VibTime {
        float _endTime;
        float _value;
        eVibEvent _vibEvent;
    };

    /// One player's running vibrations, by motor.
    using VibInfos = std::array<std::vector<VibTime>, 2>;

    void UpdateVibration(int playerId);
    float GetValue(const std::vector<VibTime>& vibes);

    std::array<VibInfos, kLocalPlayerCount> _vibInfos;
    RandomStream _random;
};

/// Makes the phone itself vibrate.
namespace MobileVibrationMng {

/// The tick that answers a touch.
void ShortVibration();
void Vibrate(int milliseconds);

}  // namespace MobileVibrationMng

}  // namespace zentrox
