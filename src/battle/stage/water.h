#pragma once

#include <array>
#include <vector>

#include "engine/assets/mesh.h"
#include "engine/render/material.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class RenderTexture;
class Renderer;

/// Gathers this frame's pushes on the water (wading, splashes, blasts) and stamps them into a small input texture that
/// wraps round a square of `scale_` world units, so that the ripples tile.
class WaterInputDrawer : public SingletonBehaviour<WaterInputDrawer> {
public:
    MEMBER_ENUM(Type, int, Circle);
    struct InputInfo {
        Type type_ = Type::Circle;
        float x_ = 0;  ///< in the square, from -scale/2 up to scale/2
        float y_ = 0;
        float value_ = 0;
        float size_ = 0;  ///< half the stamp's width
    };

    static constexpr int kInputMax = 64;
    static constexpr int VERTICES_MAX = kInputMax * 4;
    static constexpr int kTextureWidth = 128;
    static constexpr int WATER_INPUT_LAYER = 31;

    /// At the position's x and z.
    void putPoint(Vector3 position, float value, float size) { putPoint(position.x, position.z, value, size); }
    /// Drops the push, with an error, when this frame already holds `kInputMax`.
    void putPoint(float x, float y, float value, float size);

    const AssetRef<RenderTexture>& getRenderTexture() const { return render_texture_; }
    float scale() const { return scale_; }
    /// The pushes still to be drawn this frame.
    const std::vector<InputInfo>& pending() const { return input_info_list_; }
    /// The quads of the pushes drawn last: four corners each, (x, y, value), and two triangles.
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

protected:
    void ListFields(FieldList& fields) override;
    void Initialize() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    float scale_ = 100;
    float scale_half_ = 50;
    std::vector<InputInfo> input_info_list_;
    AssetRef<Material> water_input_material_;
    std::vector<Vector3> vertices_;
    std::vector<uint32_t> indices_;
    std::array<Vector4, kInputMax> stamps_{};  ///< x, y, value, size: what the stamp shader reads
    AssetRef<RenderTexture> render_texture_;
};

/// Steps the wave equation once a frame, on the graphics processor, from the two height fields before and the input.
class WaveEquation : public Component {
public:
    static constexpr int kWidth = 256;

    /// Gives `material` the newest heights as "_WaveTex".
    void bind(Material& material) const;
    const AssetRef<RenderTexture>& getLatestRenderTexture() const { return render_texture_list_[latest_]; }
    int getRenderTextureWidth() const { return width_; }
    /// Steps once for each later `time`, so that the water stands still while the game does.
    void Step(double time);

    int front() const { return front_; }
    int latest() const { return latest_; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnFrame() override;

private:
    AssetRef<Material> _waveEquationMaterial;
    Ref<WaterInputDrawer> waterInputDrawer;
    std::array<AssetRef<RenderTexture>, 3> render_texture_list_;
    int front_ = 0;
    int latest_ = 0;
    int width_ = kWidth;
    double last_rendered_time_ = 0;
    float round_adjuster_ = 0;
};

/// A disc of water whose rings grow apart geometrically, so that it reaches the horizon with few vertices.
class WaterMesh : public Component {
public:
    static AssetRef<Mesh> Build(int around, int rings, float scale);

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    int X_NUM = 128;
    int Y_NUM = 128;
    float SCALE = 100;
};

/// Hands the water surface's material the newest heights and the size of the square they cover, each frame.
class WaterSurfaceRenderer : public Component {
public:
    void SetBaseColor(Color color) { current_base_color_ = color; }

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnLateFrame() override;

private:
    AssetRef<Material> surface_material_;
    Ref<WaveEquation> wave_equation_;
    Ref<WaterInputDrawer> water_input_Drawer_;
    Color current_base_color_ = Color::white;
};

/// Pushes the water where it stands, each frame that it is below the surface.
class WaterInputObject : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnFrame() override;

private:
    Ref<WaterInputDrawer> _waterInput;
    float _radius = 1;
    float _value = 1;
};

/// One splash on the water, a moment after it is switched on.
class WaterInputOnEnable : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;

private:
    Routine Splash();

    float _value = 0.5f;
    float _size = 0.5f;
    float _deray = 0.1f;  ///< seconds
};

}  // namespace zentrox
