#pragma once

#include <deque>

#include "engine/render/renderer.h"

namespace zentrox {

/// The sheet that a blade or claw sweeps out between two points of its object. It shows while the object is active.
class WeaponTrail : public Renderer {
public:
    /// After everything that moves it.
    static constexpr int kPriority = 1000;

    /// Activates the object, or brings a fading trail back to full strength.
    void Activate();
    /// Fades away and then deactivates the object. Does nothing to a trail that is hidden or fading already.
    void FadeOut(float seconds);
    bool isFading() const { return _fade.has_value(); }

    /// Multiplies the colour that content gave the trail.
    Color tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }

    std::optional<Bounds> bounds() const override;
    void Submit(DrawList& list) const override;

protected:
    void ListFields(FieldList& fields) override;
    void OnDisable() override;
    void OnLateFrame() override;
    std::string DefaultMaterial(size_t) const override { return "materials/particles/sweep"; }

private:
    struct Sample {
        Vector3 base;
        Vector3 tip;
        double time = 0;
    };

    struct Fade {
        float left = 0;  ///< seconds
        float length = 0;
    };

    Vector3 _base;  ///< in the object's space
    Vector3 _tip = Vector3::forward;
    float _lifetime = 0.22f;  ///< seconds
    Color _color = Color::white;
    Color _tint = Color::white;
    std::optional<Fade> _fade;
    std::deque<Sample> _samples;  ///< newest first
};

}  // namespace zentrox
