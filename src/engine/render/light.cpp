/*
 * Lists a light's fields by name, puts the light into ActiveSet<Light> when it is enabled and
 * takes it out again when it is disabled.
 */
#include "engine/render/light.h"

#include "engine/render/active_set.h"

namespace zentrox {

REGISTER_COMPONENT(Light);

void Light::ListFields(FieldList& fields) {
    fields.Add("kind", _kind);
    fields.Add("color", _color);
    fields.Add("intensity", _intensity);
    fields.Add("range", _range);
    fields.Add("shadowStrength", _shadowStrength);
    fields.Add("cullingMask", _cullingMask);
}

void Light::OnEnable() { ActiveSet<Light>::Add(*this); }

void Light::OnDisable() { ActiveSet<Light>::Remove(*this); }

}  // namespace zentrox
