/*
 * Moves, times and retires the marks that fingers leave on the screen. UpdateEff feeds a mark its
 * finger's touch, OnFrame ages it, and isActive tells the owner when to put it back. The trail
 * keeps its own pool of pictures and lasts until the last of them has faded out of use.
 */
#include "touch/cursor/touch_cursor_effects.h"

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"

namespace zentrox {

REGISTER_COMPONENT(UITouchCursorEffBase);
REGISTER_COMPONENT(UITouchCursorEffParticle);
REGISTER_COMPONENT(UITouchCursorEffect);

void UITouchCursorEffBase::UpdateEff(const Touch& touch) {
    // OnFrame takes one off this, so a mark ends at the second OnFrame without a new touch.
    updated = kGraceFrames;
    MoveTo(touch.position);
}

void UITouchCursorEffParticle::ListFields(FieldList& fields) { fields.Add("_particleSystem", _particleSystem); }

bool UITouchCursorEffParticle::isActive() const {
    return UITouchCursorEffBase::isActive() || _particleSystem->normalizedTime() < 1;
}

void UITouchCursorEffect::ListFields(FieldList& fields) { fields.Add("_original", _original); }

void UITouchCursorEffect::UpdateEff(const Touch& touch) {
    MoveTo(touch.position);
    _time += Time::unscaledDelta();
    if (_time > _interval) {
        // The remainder is kept to hold the pace: at 0.12 s a picture is emitted and 0.02 s count
        // towards the next.
        _time -= _interval;
        Emit();
    }
}

void UITouchCursorEffect::OnFrame() {
    _pool.Update([](const auto& particle) { return particle->Update(Time::unscaledDelta()); },
                 [](const auto& particle) { particle->SetActive(false); });
}

void UITouchCursorEffect::Emit() {
    const auto particle =
        _pool.Emit([this] { return std::make_shared<Particle>(Instantiate(_original, transform().parent())); });
    particle->SetActive(true);
    particle->SetPosition(transform().position());
}

void UITouchCursorEffect::Particle::SetActive(bool active) {
    _image->object().SetActive(active);
    _lifetime = PARTICLE_LIFETIME;
    // Applies the full lifetime at once, which gives scale 0, so a reused picture does not appear
    // at its old size.
    Update(0);
}

void UITouchCursorEffect::Particle::SetPosition(Vector3 position) { _image->transform().SetPosition(position); }

bool UITouchCursorEffect::Particle::Update(float delta) {
    _lifetime -= delta;
    _image->transform().SetLocalScale(Vector3::one * (1 - _lifetime / PARTICLE_LIFETIME));
    return _lifetime > 0;
}

}  // namespace zentrox
