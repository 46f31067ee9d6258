/*
 * Answers what a material's properties and keywords are, falling back on its shader where nothing
 * was set. Reads go through Find in the material's own values and then to the shader's default,
 * which may load the standard shader first. The keyword list is sorted on loading and kept sorted
 * by SetKeyword.
 */
#include "engine/render/material.h"

#include "engine/core/format.h"
#include "engine/render/shader.h"

namespace zentrox {
namespace {

const PropertyId kColor{"_Color"};
const PropertyId kTiling{"_MainTexTiling"};

}  // namespace

void Material::ListFields(FieldList& fields) {
    fields.Add("shader", _shader);
    fields.Add("blend", _blend);
    fields.Add("twoSided", _isTwoSided);
    fields.Add("depthTest", _testsDepth);
    fields.Add("order", _order);
    fields.Add("keywords", _keywords);
    fields.Add<MaterialProperties>("properties", *this);
}

void Material::OnLoad() {
    // SetKeyword finds its place by binary search, which needs sorted keywords, and a file may
    // list them in any order.
    std::ranges::sort(_keywords);
    for (const Value& value : values()) {
        if (!shader()->HasProperty(value.id)) {
            throw DataError(Format("properties: the shader {0} has no {1}", shader()->id(), value.id.name()));
        }
    }
}

const AssetRef<Shader>& Material::shader() const {
    // Loaded on first use and then kept, which is why a const method may set the field.
    if (!_shader) {
        _shader = Assets::Load<Shader>("shaders/lit");
    }
    return _shader;
}

Color Material::GetColor(PropertyId id) const { return std::bit_cast<Color>(GetVector(id)); }

Vector4 Material::GetVector(PropertyId id) const {
    const Value* value = Find(id);
    // An entry that holds just a texture has no elements and also reads as the default.
    return value && !value->elements.empty() ? value->elements.front() : shader()->DefaultOf(id);
}

AssetRef<Texture> Material::GetTexture(PropertyId id) const {
    const Value* value = Find(id);
    return value ? value->texture : nullptr;
}

Color Material::color() const { return GetColor(kColor); }

void Material::SetColor(Color color) { SetColor(kColor, color); }

void Material::SetTextureScale(Vector2 scale) {
    // Scale is in x and y, offset in z and w, so the other half is read first and written back:
    // (1, 1, 0.5, 0) with scale (2, 3) becomes (2, 3, 0.5, 0).
    const Vector4 tiling = GetVector(kTiling);
    SetVector(kTiling, {scale.x, scale.y, tiling.z, tiling.w});
}

void Material::SetTextureOffset(Vector2 offset) {
    const Vector4 tiling = GetVector(kTiling);
    SetVector(kTiling, {tiling.x, tiling.y, offset.x, offset.y});
}

bool Material::HasKeyword(std::string_view keyword) const { return std::ranges::count(_keywords, keyword) > 0; }

void Material::SetKeyword(std::string_view keyword, bool enabled) {
    if (!enabled) {
        std::erase(_keywords, keyword);
    } else if (!HasKeyword(keyword)) {
        _keywords.emplace(std::ranges::lower_bound(_keywords, keyword), keyword);
    }
}

}  // namespace zentrox
