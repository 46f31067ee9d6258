/*
 * Simulates ripples on the graphics processor and shows them on a disc of water. Objects call
 * putPoint; WaterInputDrawer turns the waiting pushes into quads and stamps in OnFrame and draws
 * the stamps into its input texture in OnLateFrame. WaveEquation makes the next height field from
 * that texture and its last two fields, and WaterSurfaceRenderer binds the newest field to the
 * surface material. The drawer's scale ties the stamps and the surface to one square of the world.
 */
#include "battle/stage/water.h"

#include <cmath>
#include <numbers>

#include "engine/core/time.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"

namespace zentrox {
namespace {

/// Heights and pushes are stored about this value, so that both signs fit a texture.
constexpr Color kNeutral{0.5f, 0.5f, 0.5f, 0.5f};

/// The swell's scales, and the ripples', as the surface shader takes them.
constexpr Vector4 kWaveScale4{0.0075f, 0.0075f, 0.06f, 0.0675f};

}  // namespace

REGISTER_COMPONENT(WaterInputDrawer);
REGISTER_COMPONENT(WaveEquation);
REGISTER_COMPONENT(WaterMesh);
REGISTER_COMPONENT(WaterSurfaceRenderer);
REGISTER_COMPONENT(WaterInputObject);
REGISTER_COMPONENT(WaterInputOnEnable);

void WaterInputDrawer::ListFields(FieldList& fields) {
    fields.Add("scale_", scale_);
    fields.Add("water_input_material_", water_input_material_);
}

void WaterInputDrawer::Initialize() {
    scale_half_ = scale_ / 2;
    input_info_list_.reserve(kInputMax);
    vertices_.reserve(VERTICES_MAX);
    indices_.reserve(kInputMax * 6);
    render_texture_ = std::make_shared<RenderTexture>(kTextureWidth, kTextureWidth);
    render_texture_->Clear(kNeutral);
}

void WaterInputDrawer::OnDestroy() {
    render_texture_.reset();
    SingletonBehaviour::OnDestroy();
}

void WaterInputDrawer::putPoint(float x, float y, float value, float size) {
    if (input_info_list_.size() >= kInputMax) {
        Log::Error("exceed water input buffer.");
        return;
    }
    // Shifts the square to start at 0, wraps, and shifts back: with a scale of 100, 70 becomes
    // 120, then 20, then -30, the same spot one tile over.
    const auto wrap = [this](float at) { return Repeat(scale_half_ + at, scale_) - scale_half_; };
    input_info_list_.push_back({Type::Circle, wrap(x), wrap(y), value, size});
}

void WaterInputDrawer::OnFrame() {
    vertices_.clear();
    indices_.clear();
    for (const InputInfo& input : input_info_list_) {
        const float s = input.size_;
        const float v = input.value_;
        vertices_.insert(vertices_.end(), {{input.x_ - s, input.y_ - s, v},
                                           {input.x_ + s, input.y_ - s, v},
                                           {input.x_ - s, input.y_ + s, v},
                                           {input.x_ + s, input.y_ + s, v}});
        const auto n = static_cast<uint32_t>(vertices_.size());
        // Here n already counts the four new corners, so the first quad gives 0, 1, 2 and 2, 1, 3:
        // two triangles that share the edge between corners 1 and 2.
        indices_.insert(indices_.end(), {n - 4, n - 3, n - 2, n - 2, n - 3, n - 1});
        // Six indices make one quad, so this is the push's own place, 0 for the first. The limit
        // in putPoint keeps it within the array.
        stamps_[indices_.size() / 6 - 1] = {input.x_, input.y_, v, s};
    }
    input_info_list_.clear();
}

void WaterInputDrawer::OnLateFrame() {
    if (!water_input_material_) {
        return;
    }
    const size_t count = vertices_.size() / 4;
    const float inverseScale = 1 / scale_;
    water_input_material_->SetVectors("_Points", {stamps_.data(), count});
    water_input_material_->SetFloat("_PointCount", static_cast<float>(count));
    water_input_material_->SetVector("_RScale", {inverseScale, inverseScale, 0, 0});
    // Needed without pushes too: the count is then 0, and the clear wipes the last stamps, which
    // would otherwise go on pushing the water.
    render_texture_->Clear(kNeutral);
    Graphics::Blit(nullptr, *render_texture_, *water_input_material_);
}

void WaveEquation::ListFields(FieldList& fields) {
    fields.Add("_waveEquationMaterial", _waveEquationMaterial);
    fields.Add("waterInputDrawer", waterInputDrawer);
}

void WaveEquation::OnCreate() {
    for (AssetRef<RenderTexture>& texture : render_texture_list_) {
        // Half floats: a field that feeds on itself would drift with 8-bit rounding.
        texture = std::make_shared<RenderTexture>(width_, width_, true);
        texture->Clear(kNeutral);
    }
}

void WaveEquation::OnFrame() { Step(Time::exactNow()); }

void WaveEquation::Step(double time) {
    // A repeated or earlier time changes nothing, so one frame cannot step the water twice. The
    // first step needs a time above 0.
    if (time <= last_rendered_time_) {
        return;
    }
    last_rendered_time_ = time;
    const int f = front_;
    // The three textures take turns: f is overwritten, the one before it in the ring is the newest
    // and the one after it the older. With f = 0 those are 2 and 1; the next step, with f = 1,
    // reads 0 and 2.
    const AssetRef<RenderTexture>& newest = render_texture_list_[(f + 2) % 3];
    if (_waveEquationMaterial) {
        Material& material = *_waveEquationMaterial;
        material.SetTexture("_PrevTex", newest);
        material.SetTexture("_PrevPrevTex", render_texture_list_[(f + 1) % 3]);
        material.SetVector("_Stride", {1.0f / width_, 1.0f / width_, 0, 0});
        if (waterInputDrawer) {
            material.SetTexture("_InputTex", waterInputDrawer->getRenderTexture());
        }
        material.SetFloat("_RoundAdjuster", round_adjuster_);
        render_texture_list_[f]->Clear(kNeutral);
        Graphics::Blit(newest, *render_texture_list_[f], material);
    }
    latest_ = f;
    front_ = (f + 1) % 3;
}

void WaveEquation::bind(Material& material) const { material.SetTexture("_WaveTex", getLatestRenderTexture()); }

void WaterMesh::ListFields(FieldList& fields) {
    fields.Add("X_NUM", X_NUM);
    fields.Add("Y_NUM", Y_NUM);
    fields.Add("SCALE", SCALE);
}

void WaterMesh::OnStart() {
    if (const Ref<MeshRenderer> renderer = GetComponent<MeshRenderer>()) {
        renderer->SetMesh(Build(X_NUM, Y_NUM, SCALE));
    }
}

AssetRef<Mesh> WaterMesh::Build(int around, int rings, float scale) {
    const auto mesh = std::make_shared<Mesh>();
    // Fewer than two either way would divide by zero below, so the mesh comes back empty.
    if (around < 2 || rings < 2) {
        return mesh;
    }
    // The last column stands where the first does, hence the 1 taken off. It carries u = 1 where
    // the first has u = 0, so the texture closes without running backwards.
    const float a = 2 * std::numbers::pi_v<float> / static_cast<float>(around - 1);
    mesh->positions.reserve(static_cast<size_t>(around) * static_cast<size_t>(rings));
    float radius = 0;
    for (int k = 0; k < rings; ++k) {
        // Beyond the first ring each lies 1 + a times as far out as the last, which keeps a quad
        // about as long as it is wide. With 128, 128 and 100, a is about 0.0495, the first ring
        // lies at 0.82 and the outermost near 360, so `scale` is not the disc's radius.
        radius = k == 0 ? 0 : k == 1 ? scale / static_cast<float>(rings) * (1 + a) : radius * (1 + a);
        for (int i = 0; i < around; ++i) {
            const float angle = a * static_cast<float>(i);
            mesh->positions.emplace_back(-std::cos(angle) * radius, 0, std::sin(angle) * radius);
            mesh->normals.emplace_back(0, 1, 0);
            mesh->uvs.emplace_back(static_cast<float>(i) / static_cast<float>(around - 1),
                                   static_cast<float>(k) / static_cast<float>(rings - 1));
            mesh->colors.emplace_back(1, 1, 1, 1);
        }
    }
    const auto x = static_cast<uint32_t>(around);
    for (uint32_t k = 0; k + 1 < static_cast<uint32_t>(rings); ++k) {
        for (uint32_t i = 0; i + 1 < x; ++i) {
            mesh->indices.insert(mesh->indices.end(), {i + k * x, i + (k + 1) * x, i + k * x + 1, i + (k + 1) * x,
                                                       i + (k + 1) * x + 1, i + k * x + 1});
        }
    }
    mesh->subMeshes.push_back({"WaterSurface", 0, static_cast<uint32_t>(mesh->indices.size())});
    mesh->RecalculateBounds();
    return mesh;
}

void WaterSurfaceRenderer::ListFields(FieldList& fields) {
    fields.Add("surface_material_", surface_material_);
    fields.Add("wave_equation_", wave_equation_);
    fields.Add("water_input_Drawer_", water_input_Drawer_);
    fields.Add("current_base_color_", current_base_color_);
}

void WaterSurfaceRenderer::OnStart() {
    if (!surface_material_) {
        if (const Ref<Renderer> renderer = GetComponent<Renderer>()) {
            surface_material_ = renderer->materials().front();
        }
    }
}

void WaterSurfaceRenderer::OnLateFrame() {
    if (!surface_material_ || !wave_equation_ || !water_input_Drawer_) {
        return;
    }
    Material& material = *surface_material_;
    wave_equation_->bind(material);
    // The surface has to use the drawer's scale, or ripples would show away from where the pushes
    // fell.
    const float scale = water_input_Drawer_->scale();
    const float stride = 1.0f / static_cast<float>(wave_equation_->getRenderTextureWidth());
    material.SetVector("_WaveScale4", kWaveScale4);
    material.SetVector("_Scale", {scale, scale, 0, 0});
    material.SetVector("_RScale", {1 / scale, 1 / scale, 0, 0});
    material.SetVector("_Stride", {stride, stride, 0, 0});
    material.SetColor("_BaseColor", current_base_color_);
}

void WaterInputObject::ListFields(FieldList& fields) {
    fields.Add("_waterInput", _waterInput);
    fields.Add("_radius", _radius);
    fields.Add("_value", _value);
}

void WaterInputObject::OnFrame() {
    const Vector3 position = transform().position();
    // Height 0 counts as the surface, and an object at it or above pushes nothing. Each one below
    // takes one of the frame's 64 places.
    if (_waterInput && position.y < 0) {
        _waterInput->putPoint(position, _value, _radius);
    }
}

void WaterInputOnEnable::ListFields(FieldList& fields) {
    fields.Add("_value", _value);
    fields.Add("_size", _size);
    fields.Add("_deray", _deray);
}

void WaterInputOnEnable::OnEnable() {
    if (WaterInputDrawer::isExists()) {
        StartRoutine(Splash());
    }
}

Routine WaterInputOnEnable::Splash() {
    co_await Seconds(_deray);
    // The drawer may have gone during the wait, so it is looked up again. The position is read
    // only now, so a moving object splashes where it has got to.
    if (const Ref<WaterInputDrawer> drawer = WaterInputDrawer::InstanceIfExist()) {
        drawer->putPoint(transform().position(), _value, _size);
    }
}

}  // namespace zentrox
