#pragma once

#include "engine/render/material.h"

namespace zentrox {

/// A list of materials, such as those whose shaders are warmed up at the start.
class MaterialContainer : public DataAsset {
public:
    const std::vector<AssetRef<Material>>& materials() const { return _materials; }

protected:
    void ListFields(FieldList& fields) override { fields.Add("_materials", _materials); }

private:
    std::vector<AssetRef<Material>> _materials;
};

}  // namespace zentrox
