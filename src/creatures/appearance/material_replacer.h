#pragma once

#include "engine/assets/asset.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace zentrox {

class Material;
class Renderer;

/// Dresses a creature in a colour variant: copies of some of its materials, with their hue turned.
class MaterialReplacer : public Component {
public:
    /// 0 is the creature's own colours. A new variant shows at the start, or at the next refresh.
    int color() const { return _color; }
    void SetColor(int color) { _color = color; }
    void RefleshColor();
    /// Its own colours included.
    int altColorCount() const;
    /// The copies that the last refresh made, one for each target.
    const std::vector<AssetRef<Material>>& destMaterial() const { return _destMaterial; }

    Event<int> onChangeColor;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStart() override { RefleshColor(); }

private:
    struct Original {
        Ref<Renderer> renderer;
        std::vector<AssetRef<Material>> materials;
    };

    Vector3 HueShift() const;

    std::vector<AssetRef<Material>> _targetMaterial;
    std::vector<Vector3> _hueShifts;  ///< for variants that the tuning record lacks
    int _color = 0;

    std::vector<Original> _originals;
    std::vector<AssetRef<Material>> _destMaterial;
};

}  // namespace zentrox
