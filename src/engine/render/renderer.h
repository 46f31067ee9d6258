#pragma once

#include "engine/animation/animation_channel.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace zentrox {

class DrawList;

/// Something that cameras draw while it is enabled, with one material for each of its parts.
class Renderer : public Component, public MaterialAnimationTarget {
public:
    using Materials = std::vector<AssetRef<Material>>;

    /// The materials as they are, perhaps shared with other renderers.
    const Materials& sharedMaterials() const;
    AssetRef<Material> sharedMaterial() const;
    void SetSharedMaterials(Materials materials) { _materials = std::move(materials); }
    void SetSharedMaterial(AssetRef<Material> material);

    /// Copies that this renderer has to itself, made on the first call.
    const Materials& materials();
    AssetRef<Material> material();

    /// Values that win over those of the materials, for this renderer alone.
    MaterialProperties& properties() { return _properties; }
    const MaterialProperties& properties() const { return _properties; }

    bool castsShadows() const { return _castsShadows; }
    void SetCastsShadows(bool casts) { _castsShadows = casts; }

    /// In the world. Nothing when there is nothing to draw.
    virtual std::optional<Bounds> bounds() const = 0;

    /// Adds what there is to draw, and changes nothing that the game could notice.
    virtual void Submit(DrawList& list) const = 0;

    Vector4 AnimatedMaterialValue(std::string_view property) const override;
    void SetAnimatedMaterialValue(std::string_view property, Vector4 value) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    virtual size_t partCount() const { return 1; }
    /// The id of the material for a part that was given none.
    virtual std::string DefaultMaterial(size_t part) const = 0;

private:
    mutable Materials _materials;
    MaterialProperties _properties;
    bool _castsShadows = true;
};

}  // namespace zentrox
