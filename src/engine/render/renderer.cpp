/*
 * Keeps the materials and the overriding properties of a drawn component. Empty slots are filled
 * with default materials whenever the list is read through sharedMaterials(), and private copies
 * are made from that filled list.
 */
#include "engine/render/renderer.h"

#include "engine/render/active_set.h"

namespace zentrox {

void Renderer::ListFields(FieldList& fields) {
    fields.Add("materials", _materials);
    fields.Add("properties", _properties);
    fields.Add("castShadows", _castsShadows);
}

void Renderer::OnEnable() { ActiveSet<Renderer>::Add(*this); }

void Renderer::OnDisable() { ActiveSet<Renderer>::Remove(*this); }

const Renderer::Materials& Renderer::sharedMaterials() const {
    // The list only grows, so surplus materials stay. Callers take front() of the result, so
    // partCount() must not be 0 while the list is empty.
    _materials.resize(std::max(_materials.size(), partCount()));
    for (size_t part = 0; part < _materials.size(); ++part) {
        if (!_materials[part]) {
            _materials[part] = Assets::Load<Material>(DefaultMaterial(part));
        }
    }
    return _materials;
}

AssetRef<Material> Renderer::sharedMaterial() const { return sharedMaterials().front(); }

void Renderer::SetSharedMaterial(AssetRef<Material> material) {
    _materials.resize(std::max<size_t>(_materials.size(), 1));
    _materials.front() = std::move(material);
}

const Renderer::Materials& Renderer::materials() {
    sharedMaterials();
    for (AssetRef<Material>& material : _materials) {
        // The owner's id marks a private copy. A shared material that is set later is therefore
        // cloned on the next call, while copies already owned are kept.
        if (material->_ownerId != instanceId()) {
            material = material->Clone();
            material->_ownerId = instanceId();
        }
    }
    return _materials;
}

AssetRef<Material> Renderer::material() { return materials().front(); }

Vector4 Renderer::AnimatedMaterialValue(std::string_view property) const {
    const MaterialProperties::Value* own = _properties.Find(property);
    // An override without elements counts as none, and the material's value is read instead.
    return own && !own->elements.empty() ? own->elements.front() : sharedMaterial()->GetVector(property);
}

void Renderer::SetAnimatedMaterialValue(std::string_view property, Vector4 value) {
    _properties.SetVector(property, value);
}

}  // namespace zentrox
