#pragma once

#include "engine/assets/asset.h"
#include "engine/scene/component.h"

namespace zentrox {

class Material;
class RenderTexture;

/// Draws the layers that it sees, looking along its object's z, into a part of the screen or of a render texture.
class Camera : public Component {
public:
    /// What lies behind the things that the camera sees. `Nothing` lets earlier cameras show through.
    MEMBER_ENUM(Clear, uint8_t, Sky, Color, Nothing);

    /// The first enabled camera whose object is tagged "MainCamera".
    static Ref<Camera> main();

    /// Vertical, in degrees.
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = Clamp(degrees, kNarrowestView, kWidestView); }
    bool isOrthographic() const { return _isOrthographic; }
    void SetOrthographic(bool orthographic) { _isOrthographic = orthographic; }
    /// Half the height of what an orthographic camera sees.
    float orthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    float nearPlane() const { return _nearPlane; }
    float farPlane() const { return _farPlane; }
    void SetPlanes(float nearPlane, float farPlane);

    /// Width over height: that of the viewport, unless one is set.
    float aspect() const;
    void SetAspect(std::optional<float> aspect) { _aspect = aspect; }

    /// In shares of the target, from its bottom left. What lies outside the target is cut off.
    Rect viewport() const { return _viewport; }
    void SetViewport(Rect viewport) { _viewport = viewport; }
    /// The viewport in pixels of the target.
    Rect pixelRect() const;

    /// Cameras are drawn in rising depth, those with a render texture first.
    float depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    /// Bit n stands for layer n.
    uint32_t cullingMask() const { return _cullingMask; }
    void SetCullingMask(uint32_t mask) { _cullingMask = mask; }

    Clear clear() const { return _clear; }
    void SetClear(Clear clear) { _clear = clear; }
    Color background() const { return _background; }
    void SetBackground(Color color) { _background = color; }

    /// Whether post volumes apply. The tone curve always does.
    bool usesPostProcessing() const { return _usesPostProcessing; }
    void SetPostProcessing(bool uses) { _usesPostProcessing = uses; }

    /// Empty for the screen.
    const AssetRef<RenderTexture>& target() const { return _target; }
    void SetTarget(AssetRef<RenderTexture> target) { _target = std::move(target); }

    /// The finished picture goes through this material as "_MainTex": into `output`, or else on to the target.
    struct Filter {
        AssetRef<Material> material;
        AssetRef<RenderTexture> output;
    };

    const Filter& filter() const { return _filter; }
    void SetFilter(Filter filter) { _filter = std::move(filter); }

    /// Viewport points run from 0 to 1 and screen points are pixels, both from the bottom left. Their z is the
    /// distance along the view, negative behind the camera.
    Vector3 WorldToViewportPoint(Vector3 point) const;
    Vector3 WorldToScreenPoint(Vector3 point) const;
    Vector3 ViewportToWorldPoint(Vector3 point) const;
    Vector3 ScreenToWorldPoint(Vector3 point) const;
    /// Starts on the near plane.
    Ray ScreenPointToRay(Vector2 point) const;

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr float kNarrowestView = 0.1f;  ///< degrees
    static constexpr float kWidestView = 179;

    Vector2 HalfSizeAt(float distance) const;

    float _fieldOfView = 60;
    bool _isOrthographic = false;
    float _orthographicSize = 5;
    float _nearPlane = 0.3f;
    float _farPlane = 2000;
    std::optional<float> _aspect;
    Rect _viewport{0, 0, 1, 1};
    float _depth = 0;
    uint32_t _cullingMask = ~0u;
    Clear _clear = Clear::Sky;
    Color _background = Color::black;
    bool _usesPostProcessing = true;
    AssetRef<RenderTexture> _target;
    Filter _filter;
};

}  // namespace zentrox
