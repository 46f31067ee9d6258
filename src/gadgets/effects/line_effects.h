#pragma once

#include <array>

#include "engine/assets/asset.h"
#include "engine/scene/component.h"

namespace zentrox {

class LineRenderer;
class Material;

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

    Ref<LineRenderer> _lineRenderer;
    Color _startColor;
    Color _endColor;
    std::vector<Vector3> _defaultPositions;
    float _maximumLength = 0;
    float _maximumLengthSq = 0;
};

/// A strip through points of their own thickness, such as a beam. Its callers write the places of `points` and the
/// entries of `radiuses`, then call `Apply`, which works out the rest of each record and uploads them. The records
/// keep the layout in which the strip's material reads them, and the first draw after `Clear` draws nothing.
class LineSegmentRenderer : public Component {
public:
    /// One point of a strip, 28 bytes.
    struct Point {
        void SetRadius(float radius) { normal = normal.normalized() * radius; }

        Vector3 pos;
        Vector3 normal;  ///< towards the next point, as long as the strip's thickness there
        float u = 0;
    };

    std::vector<Point> points;
    std::vector<float> radiuses;  ///< one for each point
    int renderCount = 0;          ///< draws since the last clear

    /// That many zeroed points, each of thickness 1.
    void SetPointCount(int count);
    /// What the strip is drawn with.
    const AssetRef<Material>& sharedMaterial() const { return material; }
    void SetMaterial(AssetRef<Material> drawnWith);
    void Apply();
    void Clear() { renderCount = 0; }
    /// The range of u along the strip, from its first point to its last.
    void SetUvWidth(float width) { uvWidth = width; }
    float uvRange() const { return uvWidth; }
    /// The upload that the last draw used, and the number of points that its buffer was made for.
    const std::vector<Point>& outputBuffer() const { return _outputBuffers[curOutputBuf]; }
    int bufferPointLength() const { return prevBufferPointLength; }
    int bufferSlot() const { return curOutputBuf; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStart() override { uvWidth = 1; }
    void OnLateFrame() override;
    void OnDestroy() override;

    float uvWidth = 1;  ///< the range of u along the strip

private:
    void UpdateBuffer();

    AssetRef<Material> material;
    Ref<LineRenderer> _line;  ///< draws the uploaded points
    std::array<std::vector<Point>, 2> _outputBuffers;
    int curOutputBuf = 0;
    int prevBufferPointLength = 0;
    int _uploaded = 0;  ///< points in the current buffer that are in use
};

/// A strip through the places of some transforms, followed every frame.
class LineSegmentRendererByTransform : public LineSegmentRenderer {
protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnLateFrame() override;

private:
    void Follow();

    std::vector<Ref<Transform>> _transforms;
};

/// A beam: a stream of points that leave it along its forward axis, thicken and die, and a strip drawn through them.
class LineSegmentBeam : public Component {
public:
    /// One of the stream of points that a beam is drawn through.
    struct Particle {
        void Init(Vector3 from, Vector3 launch, float time) { *this = {from, launch, time}; }
        void Update(float seconds) { position += velocity * seconds; }

        Vector3 position;
        Vector3 velocity;
        float _emitTime = 0;
        float _scale = 1;
    };

    void Play() { _playing = true; }
    void Stop() { _playing = false; }
    int particleCount() const { return _particleCount; }

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;
    void OnFrame() override;

private:
    Ref<LineSegmentRenderer> _lineSegmentLenderer;
    float _emitParSec = 5;
    float _lifeTime = 1;  ///< seconds
    float _speed = 10;
    float _scalePerSec = 1;

    std::vector<Particle> _particles;  ///< a ring
    int ringIndex = 0;                 ///< where the next one goes
    int _particleCount = 0;
    float _lastEmitTime = -kInfinity;
    bool _playing = false;
};

/// Pins the points of a line to transforms.
class LineByTransform : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnLateFrame() override;

private:
    std::vector<Ref<Transform>> _transforms;
    Ref<LineRenderer> _line;
};

}  // namespace zentrox
