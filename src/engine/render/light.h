#pragma once

#include "engine/scene/component.h"

namespace zentrox {

/// The sun, which shines along its object's z and casts shadows, or a lamp that lights what is within its range.
/// A view is lit by the brightest sun and the nearest few lamps.
class Light : public Component {
public:
    MEMBER_ENUM(Kind, uint8_t, Sun, Point);

    Kind kind() const { return _kind; }
    void SetKind(Kind kind) { _kind = kind; }
    Color color() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    float range() const { return _range; }
    void SetRange(float range) { _range = range; }
    /// From 0 for no shadows to 1 for no sunlight in them.
    float shadowStrength() const { return _shadowStrength; }
    /// The light is used by cameras that see any of these layers.
    uint32_t cullingMask() const { return _cullingMask; }

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Kind _kind = Kind::Point;
    Color _color = Color::white;
    float _intensity = 1;
    float _range = 10;
    float _shadowStrength = 1;
    uint32_t _cullingMask = ~0u;
};

}  // namespace zentrox
