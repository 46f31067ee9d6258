/*
 * Passes the zone's size to the wall's material each frame and switches the alarm sound. The zone
 * comes from CenterOfStage, which also sets the AreaOver flag read here.
 */
#include "battle/stage/area_zone.h"

#include "battle/stage/center_of_stage.h"
#include "creatures/body/creature_body.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace zentrox {

REGISTER_COMPONENT(AreaZone);

void AreaZone::ListFields(FieldList& fields) {
    fields.Add("_renderer", _renderer);
    fields.Add("_damageAudio", _damageAudio);
}

void AreaZone::SetCamera(Ref<Camera> camera, Ref<CreatureBody> body) {
    _parentCamera = camera;
    _body = body;
}

void AreaZone::OnStart() {
    if (!CenterOfStage::zoneExists()) {
        // Leaves the material empty, which makes OnLateFrame skip the drawing values.
        return;
    }
    const CenterOfStage& stage = *CenterOfStage::Instance();
    const Vector3 center = stage.centerOfStage();
    _material = _renderer->material();
    _material->SetVector("_CenterPos", {center.x, center.y, center.z});
    // The shader receives squared distances, here and for the range below.
    _material->SetFloat("_StageRange", Square(stage.zoneRadius()));
}

void AreaZone::OnLateFrame() {
    const bool isWatched = _parentCamera && _parentCamera->isActiveAndEnabled();
    if (_material && CenterOfStage::isExists()) {
        const CenterOfStage& stage = *CenterOfStage::Instance();
        // Before the zone starts to close, its range can be so large that the square overflows to
        // infinity; the minimum brings it back to a finite number.
        _material->SetFloat("_AreaRange", std::min(Square(stage.zoneRange()), kMaxFloat));
        _material->SetFloat("_Height", stage.zoneHeight());
    }
    // Silent when the camera is off or there is no body.
    _damageAudio->SetEnabled(isWatched && _body && _body->HasBodyFlag(CreatureBody::BodyFlags::AreaOver));
}

}  // namespace zentrox
