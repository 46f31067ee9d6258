#pragma once

#include <span>

#include "engine/assets/asset.h"
#include "engine/render/property_id.h"

namespace zentrox {

class Texture;

/// Values for a shader's properties: a material's own, or a few that one renderer lays over a shared material.
class MaterialProperties {
public:
    struct Value {
        PropertyId id;
        std::vector<Vector4> elements;  ///< a float is the x of one
        AssetRef<Texture> texture;
    };

    void SetFloat(PropertyId id, float value) { SetVector(id, {value, value, value, value}); }
    void SetColor(PropertyId id, Color color) { SetVector(id, {color.r, color.g, color.b, color.a}); }
    void SetVector(PropertyId id, Vector4 value) { SetVectors(id, {&value, 1}); }
    void SetFloats(PropertyId id, std::span<const float> values);
    void SetVectors(PropertyId id, std::span<const Vector4> values);
    void SetTexture(PropertyId id, AssetRef<Texture> texture);

    /// Null when the property was never set.
    const Value* Find(PropertyId id) const;
    const std::vector<Value>& values() const { return _values; }

private:
    Value& Slot(PropertyId id);

    std::vector<Value> _values;
};

/// A map by name of numbers, "#colours", lists and texture ids.
template <>
struct FieldCodec<MaterialProperties> {
    static void Read(MaterialProperties& properties, const Json& json, const ReadContext& context);
    static Json Write(const MaterialProperties& properties);
};

}  // namespace zentrox
