/*
 * Copies a scene's ambient colours and main light into an asset, and puts the ambient colours back
 * on request. The current environment is the shared state that both directions work on.
 */
#include "battle/quality/lighting_settings.h"

#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/scene/scenes.h"

namespace zentrox {

void LightingSettings::ListFields(FieldList& fields) {
    fields.Add("ambientEquatorColor", ambientEquatorColor);
    fields.Add("ambientGroundColor", ambientGroundColor);
    fields.Add("ambientSkyColor", ambientSkyColor);
    fields.Add("mainLightColor", mainLightColor);
    fields.Add("mainLightIntensity", mainLightIntensity);
    fields.Add("_skyMaterial", _skyMaterial);
}

void LightingSettings::RecordAmbient() {
    const Atmosphere& air = Environment::current();
    ambientEquatorColor = air.ambientEquator;
    ambientGroundColor = air.ambientGround;
    ambientSkyColor = air.ambientSky;

    // Without a tagged object, or without a light on it, the light values already held stay as
    // they were.
    const Ref<SceneObject> sun = Scenes::FindByTag("MainLight");
    if (const Ref<Light> light = sun ? sun->GetComponent<Light>() : nullptr) {
        mainLightColor = light->color();
        mainLightIntensity = light->intensity();
    }
}

// Sets the three ambient colours only; the recorded main light and the sky material are left for
// the caller to apply.
void LightingSettings::ApplyAmbient() const {
    Atmosphere& air = Environment::current();
    air.ambientEquator = ambientEquatorColor;
    air.ambientGround = ambientGroundColor;
    air.ambientSky = ambientSkyColor;
}

}  // namespace zentrox
