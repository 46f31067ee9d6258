#include "gadgets/effects/line_effects.h"

#include "engine/render/effects/line_renderer.h"
#include "framework/pools/pool_manager.h"

namespace zentrox {

REGISTER_COMPONENT(LineFadeout);

void LineFadeout::OnCreate() {
    _line = GetComponent<LineRenderer>();
    _startColor = _line->startColor();
    _endColor = _line->endColor();
    _defaultPositions = _line->points();
    if (_defaultPositions.size() >= 2) {
        _maximumLengthSq = (_defaultPositions[1] - _defaultPositions[0]).sqrMagnitude();
        _maximumLength = std::sqrt(_maximumLengthSq);
    }
}

void LineFadeout::OnEnable() {
    _line->SetWorldSpace(false);
    _line->points() = _defaultPositions;
    StartRoutine(Fade());
}

void LineFadeout::SetPositions(Vector3 start, Vector3 end) {
    if ((end - start).sqrMagnitude() > _maximumLengthSq) {
        end = start + (end - start).normalized() * _maximumLength;
    }
    _line->SetWorldSpace(true);
    _line->points() = {start, end};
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
