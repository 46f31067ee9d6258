/*
 * Keeps property values in a flat list with one entry per id, and converts them from and to JSON.
 * The setters reach their entry through Slot, which adds a missing one, while Find leaves the list
 * alone. Reading picks a setter by the form of the JSON value.
 */
#include "engine/render/material_properties.h"

#include "engine/render/texture.h"

namespace zentrox {
namespace {

void ReadProperty(MaterialProperties& properties, PropertyId id, const Json& json, const ReadContext& context) {
    if (json.isNumber()) {
        properties.SetFloat(id, json.AsFloat());
    } else if (json.isString() && !json.AsString().starts_with('#')) {
        properties.SetTexture(id, Assets::Load<Texture>(json.AsString()));
    } else if (json.isString()) {
        Color color;
        FieldCodec<Color>::Read(color, json, context);
        properties.SetColor(id, color);
    } else {
        // A list of three is usually a colour, which should come out opaque.
        std::array<float, 4> list{0, 0, 0, 1};
        FieldCodec<decltype(list)>::Read(list, json, context);
        properties.SetVector(id, {list[0], list[1], list[2], list[3]});
    }
}

}  // namespace

void MaterialProperties::SetFloats(PropertyId id, std::span<const float> values) {
    std::vector<Vector4>& elements = Slot(id).elements;
    elements.clear();
    for (const float value : values) {
        elements.push_back({value});
    }
}

void MaterialProperties::SetVectors(PropertyId id, std::span<const Vector4> values) {
    // An empty span leaves the entry without elements, and a material then reads it as the
    // shader's default.
    Slot(id).elements.assign(values.begin(), values.end());
}

void MaterialProperties::SetTexture(PropertyId id, AssetRef<Texture> texture) { Slot(id).texture = std::move(texture); }

const MaterialProperties::Value* MaterialProperties::Find(PropertyId id) const {
    const auto found = std::ranges::find(_values, id, &Value::id);
    return found == _values.end() ? nullptr : &*found;
}

MaterialProperties::Value& MaterialProperties::Slot(PropertyId id) {
    const auto found = std::ranges::find(_values, id, &Value::id);
    // The reference holds until the next new property, since growing the vector moves its entries.
    return found == _values.end() ? _values.emplace_back(Value{id}) : *found;
}

void FieldCodec<MaterialProperties>::Read(MaterialProperties& properties, const Json& json,
                                          const ReadContext& context) {
    // Properties that the JSON does not name keep the values they had.
    for (const Json::Member& member : json.AsObject()) {
        Within(member.key, [&] { ReadProperty(properties, member.key, member.value, context); });
    }
}

Json FieldCodec<MaterialProperties>::Write(const MaterialProperties& properties) {
    Json json = Json::Object{};
    for (const MaterialProperties::Value& value : properties.values()) {
        // A texture goes before numbers when an entry has both, and an entry with neither is left
        // out.
        if (value.texture) {
            json.Set(value.id.name(), value.texture->id());
        } else if (!value.elements.empty()) {
            // Just the first element is written, as four numbers: a float set to 0.5 comes out as
            // [0.5, 0.5, 0.5, 0.5] and reads back as the same vector.
            const Vector4 first = value.elements.front();
            json.Set(value.id.name(), Json::Array{first.x, first.y, first.z, first.w});
        }
    }
    return json;
}

}  // namespace zentrox
