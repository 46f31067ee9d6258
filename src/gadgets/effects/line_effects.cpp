#include "gadgets/effects/line_effects.h"

#include "engine/render/effects/line_renderer.h"
#include "framework/pools/pool_manager.h"

namespace zentrox {

REGISTER_COMPONENT(LineFadeout);

void LineFadeout::OnCreate() {
    _line = GetComponent<LineRenderer>();
    _startColor = _line->startColor();
    _endColor = _line->endColor();
}

Routine LineFadeout::Fade() {
    float age = 0;
    while (age < _lifeTime) {
        const float faded = age / _lifeTime;
        _line->SetColors(Lerp(_startColor, Color::black, faded), Lerp(_endColor, Color::black, faded));
        co_await NextFrame{};
        age += Time::delta();
    }
    PoolManager::PushInstance(object());
}

}  // namespace zentrox
