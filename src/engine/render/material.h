#pragma once

#include "engine/render/material_properties.h"

namespace zentrox {

class Shader;

NAMED_ENUM(Blend, uint8_t, Opaque, Alpha, Additive);

/// A shader with its property values, keywords and drawing state. Changing one changes everything that shares it.
class Material : public DataAsset, public MaterialProperties {
public:
    static constexpr std::string_view kSuffix = ".material.json";

    /// Without a shader it has the standard lit one.
    explicit Material(AssetRef<Shader> shader = nullptr) : _shader(std::move(shader)) {}

    AssetRef<Material> Clone() const { return std::make_shared<Material>(*this); }

    const AssetRef<Shader>& shader() const;
    /// Values and keywords stay.
    void SetShader(AssetRef<Shader> shader) { _shader = std::move(shader); }

    /// A property that was never set reads as the shader's default.
    float GetFloat(PropertyId id) const { return GetVector(id).x; }
    Color GetColor(PropertyId id) const;
    Vector4 GetVector(PropertyId id) const;
    AssetRef<Texture> GetTexture(PropertyId id) const;

    /// The property "_Color".
    Color color() const;
    using MaterialProperties::SetColor;
    void SetColor(Color color);

    /// How often "_MainTex" repeats, and where it starts.
    void SetTextureScale(Vector2 scale);
    void SetTextureOffset(Vector2 offset);

    bool HasKeyword(std::string_view keyword) const;
    void SetKeyword(std::string_view keyword, bool enabled);
    const std::vector<std::string>& keywords() const { return _keywords; }

    Blend blend() const { return _blend; }
    void SetBlend(Blend blend) { _blend = blend; }
    bool isTwoSided() const { return _isTwoSided; }
    bool testsDepth() const { return _testsDepth; }
    /// Among see-through things a higher order is drawn later, whatever the distance.
    int order() const { return _order; }

protected:
    void ListFields(FieldList& fields) override;
    void OnLoad() override;

private:
    friend class Renderer;

    mutable AssetRef<Shader> _shader;
    std::vector<std::string> _keywords;  ///< sorted
    Blend _blend = Blend::Opaque;
    bool _isTwoSided = false;
    bool _testsDepth = true;
    int _order = 0;
    int _ownerId = 0;  ///< of the renderer for which this copy was made
};

}  // namespace zentrox
