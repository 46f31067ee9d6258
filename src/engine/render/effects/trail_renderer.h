#pragma once

#include <deque>

#include "engine/render/renderer.h"

namespace zentrox {

struct RibbonPoint;

/// A ribbon along the path that its object has lately taken.
class TrailRenderer : public Renderer {
public:
    /// After everything that moves it.
    static constexpr int kPriority = 1000;

    /// Forgets the path, as when the object is put somewhere else.
    void Clear() { _samples.clear(); }
    void SetEmitting(bool emitting) { _isEmitting = emitting; }
    void SetColor(Color color) { _color = color; }

    std::optional<Bounds> bounds() const override;
    void Submit(DrawList& list) const override;

protected:
    void ListFields(FieldList& fields) override;
    void OnDisable() override;
    void OnLateFrame() override;
    std::string DefaultMaterial(size_t) const override { return "materials/particles/beam"; }

private:
    struct Sample {
        Vector3 position;
        double time = 0;
    };

    std::vector<RibbonPoint> Ribbon() const;

    float _lifetime = 0.3f;  ///< seconds
    float _width = 0.4f;
    Curve _widthOverLife{{{0, 1}, {1, 0}}};
    Color _color = Color::white;
    Gradient _colorOverLife{{{0, Color::white}, {1, Color::white.WithAlpha(0)}}};
    bool _isEmitting = true;
    std::deque<Sample> _samples;  ///< newest first
};

}  // namespace zentrox
