/*
 * Keeps the enabled environments in a set and hands out the atmosphere of the last one in its
 * list.
 */
#include "engine/render/environment.h"

#include "engine/render/active_set.h"
#include "engine/render/material.h"

namespace zentrox {

REGISTER_COMPONENT(Environment);

Atmosphere& Environment::current() {
    // Being static, it keeps changes made through the returned reference for later calls that find
    // no environment.
    static Atmosphere fallback;
    const std::vector<Environment*> environments = ActiveSet<Environment>::List();
    // This refers into the component itself, so ask again instead of keeping it: another
    // environment may take over, or this one may be destroyed.
    return environments.empty() ? fallback : environments.back()->_atmosphere;
}

void Environment::ListFields(FieldList& fields) {
    fields.Add("ambientSky", _atmosphere.ambientSky);
    fields.Add("ambientEquator", _atmosphere.ambientEquator);
    fields.Add("ambientGround", _atmosphere.ambientGround);
    fields.Add("sky", _atmosphere.sky);
    fields.Add("fogColor", _atmosphere.fogColor);
    fields.Add("fogStart", _atmosphere.fogStart);
    fields.Add("fogHalfDistance", _atmosphere.fogHalfDistance);
    fields.Add("fogOpacity", _atmosphere.fogOpacity);
    fields.Add("shadowDistance", _atmosphere.shadowDistance);
}

void Environment::OnEnable() { ActiveSet<Environment>::Add(*this); }

void Environment::OnDisable() { ActiveSet<Environment>::Remove(*this); }

}  // namespace zentrox
