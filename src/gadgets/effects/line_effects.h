#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class LineRenderer;

/// A pooled line that fades to black and goes back to its pool.
class LineFadeout : public Component {
protected:
    void ListFields(FieldList& fields) override { fields.Add("_lifeTime", _lifeTime); }
    void OnCreate() override;
    void OnEnable() override { StartRoutine(Fade()); }

private:
    Routine Fade();

    float _lifeTime = 0.5f;  ///< seconds

    Ref<LineRenderer> _line;
    Color _startColor;
    Color _endColor;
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
