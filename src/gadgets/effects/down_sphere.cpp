#include "gadgets/effects/down_sphere.h"

namespace zentrox {

REGISTER_COMPONENT(DownSphere);

Routine DownSphere::Grow() {
    constexpr float kGrowSeconds = 1;
    constexpr float kStaySeconds = 2;
    float age = 0;
    while (age < kGrowSeconds) {
        transform().SetLocalScale(_scale * (age / kGrowSeconds));
        co_await NextFrame{};
        age += Time::delta();
    }
    transform().SetLocalScale(_scale);

    co_await Seconds(kStaySeconds);
    object().SetActive(false);
}

void DownSphere::OnLateFrame() {
    constexpr float kDegreesPerSecond = 20 * kPi;
    transform().SetRotation(Quaternion::Euler(0, Time::now() * kDegreesPerSecond, 0));
}

}  // namespace zentrox
