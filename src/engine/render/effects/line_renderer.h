#pragma once

#include "engine/render/renderer.h"

namespace zentrox {

struct RibbonPoint;

/// A ribbon through a list of points that turns to face the viewer. Its texture's u runs along it.
class LineRenderer : public Renderer {
public:
    std::vector<Vector3>& points() { return _points; }
    const std::vector<Vector3>& points() const { return _points; }
    /// Optional factors on the width, one for each point.
    std::vector<float>& pointWidths() { return _pointWidths; }

    /// Otherwise the points are in the object's space.
    bool usesWorldSpace() const { return _usesWorldSpace; }
    void SetWorldSpace(bool uses) { _usesWorldSpace = uses; }

    float width() const { return _width; }
    void SetWidth(float width) { _width = width; }
    Color startColor() const { return _startColor; }
    Color endColor() const { return _endColor; }
    void SetColors(Color start, Color end);

    std::optional<Bounds> bounds() const override;
    void Submit(DrawList& list) const override;

protected:
    void ListFields(FieldList& fields) override;
    std::string DefaultMaterial(size_t) const override { return "materials/particles/beam"; }

private:
    std::vector<RibbonPoint> Ribbon() const;

    std::vector<Vector3> _points;
    std::vector<float> _pointWidths;
    bool _usesWorldSpace = false;
    float _width = 0.2f;
    Curve _widthAlong{{{0, 1}}};  ///< a factor, from 0 at the first point to 1 at the last
    Color _startColor = Color::white;
    Color _endColor = Color::white;
};

}  // namespace zentrox
