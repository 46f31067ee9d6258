/*
 * Drives line renderers from several sources: a pooled line that fades out, a strip with a radius
 * per point, strips fed by transforms or by emitted particles, and a plain line that follows
 * transforms. Strip users fill points and radiuses and then call Apply, which derives directions
 * and texture coordinates and copies the result to a buffer. The late frame update hands that
 * buffer to the renderer. The beam works a stage earlier, simulating its particles in a ring and
 * rebuilding the strip each frame.
 */
#include "gadgets/effects/line_effects.h"

#include "battle/battle_manager.h"
#include "engine/render/effects/line_renderer.h"
#include "framework/pools/pool_manager.h"

namespace zentrox {

REGISTER_COMPONENT(LineFadeout);
REGISTER_COMPONENT(LineSegmentRenderer);
REGISTER_COMPONENT(LineSegmentRendererByTransform);
REGISTER_COMPONENT(LineSegmentBeam);
REGISTER_COMPONENT(LineByTransform);

static_assert(sizeof(LineSegmentRenderer::Point) == 28, "the strip's material reads records of 28 bytes");

void LineFadeout::OnCreate() {
    _lineRenderer = GetComponent<LineRenderer>();
    _startColor = _lineRenderer->startColor();
    _endColor = _lineRenderer->endColor();
    _defaultPositions = _lineRenderer->points();
    if (_defaultPositions.size() >= 2) {
        // The first segment as authored sets the longest line that SetPositions will draw.
        _maximumLengthSq = (_defaultPositions[1] - _defaultPositions[0]).sqrMagnitude();
        _maximumLength = std::sqrt(_maximumLengthSq);
    }
}

void LineFadeout::OnEnable() {
    _lineRenderer->SetWorldSpace(false);
    // A pooled line may come back with the world positions of its last use, so the authored local
    // points are restored.
    _lineRenderer->points() = _defaultPositions;
    StartRoutine(Fade());
}

// Call it after enabling, which would otherwise put the authored points back. With a maximum of 5,
// an end 8 units away is moved to 5 units along the same direction.
void LineFadeout::SetPositions(Vector3 start, Vector3 end) {
    if ((end - start).sqrMagnitude() > _maximumLengthSq) {
        end = start + (end - start).normalized() * _maximumLength;
    }
    _lineRenderer->SetWorldSpace(true);
    _lineRenderer->points() = {start, end};
}

Routine LineFadeout::Fade() {
    float age = 0;
    // A lifetime of 0 skips the loop, and with it the division, and returns the object at once.
    while (age < _lifeTime) {
        const float faded = age / _lifeTime;
        _lineRenderer->SetColors(Lerp(_startColor, Color::black, faded), Lerp(_endColor, Color::black, faded));
        co_await NextFrame{};
        age += Time::delta();
    }
    PoolManager::PushInstance(object());
}

void LineSegmentRenderer::ListFields(FieldList& fields) {
    fields.Add("material", material);
    fields.Add("radiuses", radiuses);
}

void LineSegmentRenderer::OnCreate() {
    _line = GetComponent<LineRenderer>();
    SetMaterial(material);
}

void LineSegmentRenderer::SetMaterial(AssetRef<Material> drawnWith) {
    material = std::move(drawnWith);
    // Before OnCreate there is no line yet, so the material is just kept, and OnCreate applies it.
    if (_line && material) {
        _line->SetSharedMaterial(material);
    }
}

void LineSegmentRenderer::OnDestroy() {
    for (std::vector<Point>& buffer : _outputBuffers) {
        buffer = {};
    }
}

// Earlier points are wiped, not kept, so the caller has to fill in all positions before Apply.
void LineSegmentRenderer::SetPointCount(int count) {
    points.assign(count, {});
    radiuses.assign(count, 1);
}

void LineSegmentRenderer::Apply() {
    const int count = static_cast<int>(points.size());
    if (count < 2) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        // The last point has no successor and takes the direction of the segment before it.
        const Vector3 along = i + 1 < count ? points[i + 1].pos - points[i].pos : points[i].pos - points[i - 1].pos;
        const float radius = i < std::ssize(radiuses) ? radiuses[i] : 1;
        // The normal's length carries the radius, which OnLateFrame reads back as its magnitude.
        points[i].normal = along.normalized() * radius;
        // Runs evenly by index, whatever the spacing: point 2 of 5 gets half of uvWidth.
        points[i].u = static_cast<float>(i) / static_cast<float>(count - 1) * uvWidth;
    }
    UpdateBuffer();
}

/// A longer strip gets a new buffer in the other slot, so that the one last drawn from is released a growth later.
void LineSegmentRenderer::UpdateBuffer() {
    const int count = static_cast<int>(points.size());
    if (count < 2) {
        return;
    }
    // Going from 4 to 6 points switches slots; going back to 4 keeps the buffer of 6, and
    // _uploaded tells how much of it is current.
    if (count > prevBufferPointLength) {
        curOutputBuf = 1 - curOutputBuf;
        _outputBuffers[curOutputBuf] = std::vector<Point>(count);
        prevBufferPointLength = count;
    }
    std::ranges::copy(points, _outputBuffers[curOutputBuf].begin());
    _uploaded = count;
}

void LineSegmentRenderer::OnLateFrame() {
    if (!_line) {
        return;
    }
    const bool drawable = BattleManager::isExists() && points.size() >= 2 && !outputBuffer().empty();
    // The count is raised after this test, so setting it to 0 hides the strip for one drawable
    // frame. The beam does so each frame while it has no particles.
    const bool draws = drawable && renderCount > 0;
    _line->SetEnabled(draws);
    if (draws) {
        const int count = std::min(_uploaded, static_cast<int>(outputBuffer().size()));
        // The floor keeps the division below from failing on a line of width 0.
        const float width = std::max(_line->width(), 1e-4f);
        _line->SetWorldSpace(true);
        _line->points().resize(count);
        _line->pointWidths().resize(count);
        for (int i = 0; i < count; ++i) {
            _line->points()[i] = outputBuffer()[i].pos;
            _line->pointWidths()[i] = 2 * outputBuffer()[i].normal.magnitude() / width;
        }
    }
    if (drawable) {
        ++renderCount;
    }
}

void LineSegmentRendererByTransform::ListFields(FieldList& fields) {
    LineSegmentRenderer::ListFields(fields);
    fields.Add("_transforms", _transforms);
}

void LineSegmentRendererByTransform::OnStart() {
    LineSegmentRenderer::OnStart();
    points.resize(_transforms.size());
    Follow();
}

void LineSegmentRendererByTransform::OnLateFrame() {
    // Must come before the base call, or the strip would be drawn with the places of the frame
    // before.
    Follow();
    LineSegmentRenderer::OnLateFrame();
}

void LineSegmentRendererByTransform::Follow() {
    for (size_t i = 0; i < _transforms.size() && i < points.size(); ++i) {
        // A missing transform leaves its point where it was.
        if (_transforms[i]) {
            points[i].pos = _transforms[i]->position();
        }
    }
    Apply();
}

void LineSegmentBeam::ListFields(FieldList& fields) {
    fields.Add("_lineSegmentLenderer", _lineSegmentLenderer);
    fields.Add("_emitParSec", _emitParSec);
    fields.Add("_lifeTime", _lifeTime);
    fields.Add("_speed", _speed);
    fields.Add("_scalePerSec", _scalePerSec);
}

void LineSegmentBeam::OnEnable() {
    // Room for what can be alive at once and one to spare: 0.5 seconds at 30 per second gives 16,
    // so living particles are not overwritten.
    _particles.assign(static_cast<size_t>(std::ceil(_lifeTime * _emitParSec)) + 1, {});
    ringIndex = 0;
    _particleCount = 0;
}

void LineSegmentBeam::OnFrame() {
    constexpr float kEmitterThickness = 0.1f;
    const auto size = static_cast<int>(_particles.size());
    if (size == 0 || !_lineSegmentLenderer) {
        return;
    }
    const float now = Time::now();
    const float seconds = Time::delta();
    // At most one particle leaves per frame, so a low frame rate also lowers the emission rate.
    if (_playing && now > _lastEmitTime + 1 / _emitParSec) {
        _particles[ringIndex].Init(transform().position(), transform().forward() * _speed, now);
        ringIndex = (ringIndex + 1) % size;
        _particleCount = std::min(_particleCount + 1, size);
        _lastEmitTime = now;
    }
    const auto at = [&](int i) -> Particle& {
        // Index 0 is the oldest. With ringIndex 2, 5 particles and a size of 16, it is -3, which
        // wraps to 13; the added size is needed because a C++ remainder keeps the minus sign.
        return _particles[((ringIndex - _particleCount + i) % size + size) % size];
    };
    for (int i = 0; i < _particleCount;) {
        Particle& particle = at(i);
        if (now - particle._emitTime > _lifeTime) {
            --_particleCount;  // the oldest always goes first, so the walk stays where it is
            continue;
        }
        particle.Update(seconds);
        particle._scale += seconds * _scalePerSec;
        ++i;
    }

    LineSegmentRenderer& strip = *_lineSegmentLenderer;
    if (_particleCount == 0) {
        strip.renderCount = 0;
        return;
    }
    // While playing, an extra point ties the newest particle to the emitter. Afterwards a lone
    // last particle makes a single point, too few to draw, and the strip goes off.
    strip.SetPointCount(_particleCount + (_playing ? 1 : 0));
    for (int i = 0; i < _particleCount; ++i) {
        strip.points[i].pos = at(i).position;
        strip.radiuses[i] = at(i)._scale;
    }
    if (_playing) {
        strip.points.back().pos = transform().position();
        strip.radiuses.back() = kEmitterThickness;
    }
    strip.Apply();
}

void LineByTransform::ListFields(FieldList& fields) {
    fields.Add("_transforms", _transforms);
    fields.Add("_line", _line);
}

void LineByTransform::OnLateFrame() {
    if (!_line) {
        return;
    }
    // The line keeps its number of points, and transforms beyond it are ignored.
    for (size_t i = 0; i < _transforms.size() && i < _line->points().size(); ++i) {
        if (_transforms[i]) {
            _line->points()[i] = _transforms[i]->position();
        }
    }
}

}  // namespace zentrox
