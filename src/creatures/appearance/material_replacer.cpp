/*
 * Swaps chosen materials on a creature's renderers for hue-shifted clones. OnCreate records what
 * each renderer wears, and RefleshColor builds its result from that record, so it can run again
 * for another variant.
 */
#include "creatures/appearance/material_replacer.h"

#include "creatures/tuning/parameter_holder.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/render/renderer.h"

namespace zentrox {
namespace {

// A creature without a holder has no recorded variants, and the component's own list is used.
std::span<const PCParameter::AltColor> RecordedVariants(const Component& creature) {
    const Ref<ParameterHolder> holder = creature.GetComponent<ParameterHolder>();
    return holder ? holder->parametor().altColors : std::span<const PCParameter::AltColor>{};
}

}  // namespace

REGISTER_COMPONENT(MaterialReplacer);

void MaterialReplacer::ListFields(FieldList& fields) {
    fields.Add("_targetMaterial", _targetMaterial);
    fields.Add("_hueShifts", _hueShifts);
    fields.Add("_color", _color);
}

void MaterialReplacer::OnCreate() {
    for (const Ref<Renderer>& renderer : GetComponentsInChildren<Renderer>()) {
        _originals.push_back({renderer, renderer->sharedMaterials()});
    }
}

int MaterialReplacer::altColorCount() const { return static_cast<int>(RecordedVariants(*this).size()) + 1; }

Vector3 MaterialReplacer::HueShift() const {
    // Variant 1 is index 0, so this must not be called for colour 0. A recorded shift wins: with
    // two recorded, colour 3 reads _hueShifts[2].
    const size_t variant = _color - 1;
    if (const auto recorded = RecordedVariants(*this); variant < recorded.size()) {
        return recorded[variant]._hueShift;
    }
    return variant < _hueShifts.size() ? _hueShifts[variant] : Vector3::one;
}

void MaterialReplacer::RefleshColor() {
    onChangeColor.Raise(_color);

    // Colour 0 keeps these shared materials, which puts the original look back.
    _destMaterial = _targetMaterial;
    if (_color >= 1) {
        const Vector3 shift = HueShift();
        for (AssetRef<Material>& material : _destMaterial) {
            material = material->Clone();
            material->SetKeyword("_HUE_ENABLED", true);
            material->SetVector("_hueShift", {shift.x, shift.y, shift.z, 0});
        }
    }
    // The binding is a copy, so replacing and moving its materials leaves the record intact.
    for (auto [renderer, materials] : _originals) {
        for (size_t target = 0; target < _targetMaterial.size(); ++target) {
            std::ranges::replace(materials, _targetMaterial[target], _destMaterial[target]);
        }
        if (renderer) {
            renderer->SetSharedMaterials(std::move(materials));
        }
    }
}

}  // namespace zentrox
