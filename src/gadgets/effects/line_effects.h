#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class LineRenderer;

/// A pooled line, such as a shot's tracer, that fades to black and goes back to its pool. Taken from the pool it lies
/// as it was made, in its own space.
class LineFadeout : public Component {
public:
    /// Runs it in the world from `start` to `end`, but never longer than it was made.
    void SetPositions(Vector3 start, Vector3 end);

protected:
    void ListFields(FieldList& fields) override { fields.Add("_lifeTime", _lifeTime); }
    void OnCreate() override;
    void OnEnable() override;

private:
    Routine Fade();

    float _lifeTime = 0.5f;  ///< seconds

    Ref<LineRenderer> _line;
    Color _startColor;
    Color _endColor;
    std::vector<Vector3> _defaultPositions;
    float _maximumLength = 0;
    float _maximumLengthSq = 0;
};

// TODO(beams): these two become components with the first gadget that draws a beam; so far they are their records.

struct LineSegmentRenderer {
    /// One point of a strip.
    struct Point {
        void SetRadius(float radius) { normal = normal.normalized() * radius; }

        Vector3 pos;
        Vector3 normal;  ///< as long as the strip's radius
        float u = 0;
    };
};

struct LineSegmentBeam {
    /// One of the stream of points that a beam is drawn through.
    struct Particle {
        void Init(Vector3 from, Vector3 launch, float time) { *this = {from, launch, time}; }
        void Update(float seconds) { position += velocity * seconds; }

        Vector3 position;
        Vector3 velocity;
        float _emitTime = 0;
        float _scale = 1;
    };
};

}  // namespace zentrox
