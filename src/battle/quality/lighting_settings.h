#pragma once

#include "engine/assets/asset.h"

namespace zentrox {

class Material;

/// Another light for a stage, which its events blend to.
class LightingSettings : public DataAsset {
public:
    /// Takes over the scene's ambient colours, and the light of the object tagged "MainLight".
    void RecordAmbient();
    void ApplyAmbient() const;
    const AssetRef<Material>& skyMaterial() const { return _skyMaterial; }

    Color ambientEquatorColor;
    Color ambientGroundColor;
    Color ambientSkyColor;
    Color mainLightColor;
    float mainLightIntensity = 1;

protected:
    void ListFields(FieldList& fields) override;

private:
    AssetRef<Material> _skyMaterial;
};

}  // namespace zentrox
