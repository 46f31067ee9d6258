/*
 * Records the object's positions over time and turns them into a ribbon. OnLateFrame adds samples
 * at the front and drops expired ones from the back, while bounds and Submit each build the ribbon
 * from what is left.
 */
#include "engine/render/effects/trail_renderer.h"

#include "engine/render/effects/ribbon.h"

namespace zentrox {

REGISTER_COMPONENT(TrailRenderer);

void TrailRenderer::ListFields(FieldList& fields) {
    Renderer::ListFields(fields);
    fields.Add("lifetime", _lifetime);
    fields.Add("width", _width);
    fields.Add("widthOverLife", _widthOverLife);
    fields.Add("color", _color);
    fields.Add("colorOverLife", _colorOverLife);
    fields.Add("emitting", _isEmitting);
}

void TrailRenderer::OnDisable() {
    Renderer::OnDisable();
    // Otherwise an object enabled again elsewhere could draw a band from its old place.
    Clear();
}

void TrailRenderer::OnLateFrame() {
    constexpr float kShortestStep = 0.01f;

    const Vector3 position = transform().position();
    if (_isEmitting && (_samples.empty() || Distance(position, _samples.front().position) > kShortestStep)) {
        _samples.push_front({position, Time::exactNow()});
    }
    // Runs even when nothing is emitted, so the tail still dies away. The oldest sample is last,
    // so the loop can stop at the first one young enough.
    while (!_samples.empty() && Time::exactNow() - _samples.back().time > _lifetime) {
        _samples.pop_back();
    }
}

std::vector<RibbonPoint> TrailRenderer::Ribbon() const {
    std::vector<RibbonPoint> ribbon;
    for (const Sample& sample : _samples) {
        // With a lifetime of 0.3, a sample 0.15 seconds old has a life of 0.5. This also serves as
        // u, so the texture follows age and not length.
        const float life = InverseLerp(0, _lifetime, static_cast<float>(Time::exactNow() - sample.time));
        ribbon.push_back(
            {sample.position, _width * _widthOverLife.Evaluate(life), life, _color * _colorOverLife.Evaluate(life)});
    }
    return ribbon;
}

std::optional<Bounds> TrailRenderer::bounds() const { return BoundsOfRibbon(Ribbon()); }

void TrailRenderer::Submit(DrawList& list) const { AddRibbon(list, Ribbon()); }

}  // namespace zentrox
