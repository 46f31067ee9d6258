/*
 * Samples two points of the object in the world and draws the sheet between their paths.
 * OnLateFrame records and expires the samples and runs down a fade, which ends by deactivating the
 * object. Submit smooths both edges with a spline and dims the sheet towards its oldest end.
 */
#include "engine/render/effects/weapon_trail.h"

#include "engine/animation/spline.h"
#include "engine/render/pipeline/draw_list.h"

namespace zentrox {

REGISTER_COMPONENT(WeaponTrail);

void WeaponTrail::ListFields(FieldList& fields) {
    Renderer::ListFields(fields);
    fields.Add("base", _base);
    fields.Add("tip", _tip);
    fields.Add("lifetime", _lifetime);
    fields.Add("color", _color);
}

void WeaponTrail::Activate() {
    _fade.reset();
    object().SetActive(true);
}

void WeaponTrail::FadeOut(float seconds) {
    if (isActiveAndEnabled() && !_fade) {
        // The full length is kept beside the time left, so that Submit can work out the share that
        // remains.
        _fade = Fade{seconds, seconds};
    }
}

void WeaponTrail::OnDisable() {
    Renderer::OnDisable();
    _fade.reset();
    _samples.clear();
}

void WeaponTrail::OnLateFrame() {
    const double now = Time::exactNow();
    // Adds nothing while the clock stands still, so no two samples share a time.
    if (_samples.empty() || _samples.front().time < now) {
        _samples.push_front({transform().PointToWorld(_base), transform().PointToWorld(_tip), now});
    }
    // The step above leaves at least one sample, so back() is valid here, and the size check keeps
    // the newest however short the lifetime.
    while (now - _samples.back().time > _lifetime && _samples.size() > 1) {
        _samples.pop_back();
    }

    if (_fade) {
        _fade->left -= Time::delta();
        if (_fade->left <= 0) {
            // Deactivating can lead to OnDisable, which resets _fade, so _fade must not be read
            // after this.
            object().SetActive(false);
        }
    }
}

std::optional<Bounds> WeaponTrail::bounds() const {
    std::optional<Bounds> all;
    for (const Sample& sample : _samples) {
        Enclose(all, {Min(sample.base, sample.tip), Max(sample.base, sample.tip)});
    }
    return _samples.size() < 2 ? std::nullopt : all;
}

void WeaponTrail::Submit(DrawList& list) const {
    constexpr int kRungs = 40;

    std::vector<Vector3> bases;
    std::vector<Vector3> tips;
    for (const Sample& sample : _samples) {
        bases.push_back(sample.base);
        tips.push_back(sample.tip);
    }

    // A fade of 0.5 seconds with 0.25 left gives a strength of 0.5.
    const float strength = _fade ? InverseLerp(0, _fade->length, _fade->left) : 1;
    const glm::vec4 color = ToLinear(_color * _tint);
    const Vector3 normal = list.rotation() * Vector3::back;
    std::vector<EffectVertex> rungs;
    for (int rung = 0; rung <= kRungs; ++rung) {
        const float along = static_cast<float>(rung) / kRungs;
        // Samples run from newest to oldest, so 0 is the blade's present place. Halfway along, the
        // alpha factor is 0.25 at full strength.
        const glm::vec4 faded = color * glm::vec4(1, 1, 1, strength * Square(1 - along));
        rungs.push_back({CatmullRom(bases, along), normal, {along, 0}, faded});
        rungs.push_back({CatmullRom(tips, along), normal, {along, 1}, faded});
    }
    list.AddStrip(rungs);
}

}  // namespace zentrox
