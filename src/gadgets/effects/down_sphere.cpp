#include "gadgets/effects/down_sphere.h"

namespace zentrox {

REGISTER_COMPONENT(DownSphere);

void DownSphere::OnEnable() {
    _shownAt = transform().position();
    StartRoutine(Grow());
}

// It keeps its place, rather than riding along with its creature: moving with it, it would shove whatever it pushes
// at the creature's own speed, and anything of that enemy that touches the creature would carry it on, and the sphere
// with it, faster each step, until both flew across the arena.
void DownSphere::OnStep() { transform().SetPosition(_shownAt); }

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
