/*
 * Draws a sight line from a gun's muzzle and flags the gun while the line meets an enemy. Each
 * late frame it tries the barrel's own direction, then one bent towards the last hit or, without
 * one, towards the computer's target. OnHit() and OnMiss() set the length, colour and flag, and
 * OnHit() remembers the point for the next frame, so a target once met is followed within
 * secondAngle. Hide() drops that memory when the line may not be shown.
 */
#include "gadgets/guns/laser_pointer.h"

#include "battle/battle_manager.h"
#include "creatures/body/creature_body.h"
#include "engine/physics/physics.h"
#include "engine/render/effects/line_renderer.h"
#include "framework/physics/layer_util.h"
#include "gadgets/guns/gadget_gun.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {

REGISTER_COMPONENT(LaserPointer);

void LaserPointer::ListFields(FieldList& fields) {
    fields.Add("_gadget", _gadget);
    fields.Add("_renderer", _renderer);
    fields.Add("_rayColors", _rayColors);
    fields.Add("firstAngle", firstAngle);
    fields.Add("secondAngle", secondAngle);
}

void LaserPointer::SetMuzzle(Ref<Transform> muzzle) {
    // A bend is multiplied onto the line's rotation, so after a bent frame the line must be laid
    // along the barrel again; two frames bent by 10 degrees would otherwise add up to 20.
    if (muzzle == _currentMuzzule && !_prevMod) {
        return;
    }
    Transform& line = _renderer->transform();
    line.SetPosition(muzzle->position());
    line.SetRotation(muzzle->rotation());
    _currentMuzzule = muzzle;
}

void LaserPointer::SetColor(int index) {
    if (index == _color || index >= static_cast<int>(_rayColors.size())) {
        return;
    }
    _color = index;
    _renderer->SetColors(_rayColors[index], _rayColors[index]);
}

void LaserPointer::Hide() {
    _prevHit = false;
    _prevMod = false;
    // The line may still be turned by the last bend: shown again, it starts from the barrel.
    _currentMuzzule = nullptr;
    _gadget->ClarFlag(eGadgetFlags::GunCastHit);
    _renderer->SetEnabled(false);
}

void LaserPointer::OnLateFrame() {
    if (!_gadget || !_renderer) {
        return;
    }
    const Ref<CreatureBody> holder = _gadget->parentBody();
    const Ref<VoskAi> ai = holder ? holder->GetComponent<VoskAi>() : nullptr;
    if (!BattleManager::isExists() || !_gadget->isEquiped() || !_gadget->canShoot() ||
        _gadget->teamId() != eTEAM_ID::P0 || !ai || !ai->isPlayer()) {
        Hide();
        return;
    }

    const Ref<Transform> muzzle = _gadget->muzzlePos();
    const Vector3 from = muzzle->position();
    const Vector3 straight = muzzle->forward();
    SetMuzzle(muzzle);
    // Cleared after SetMuzzle(), which needs the last frame's value.
    _prevMod = false;
    _renderer->SetEnabled(true);

    constexpr LayerMask kAtP1 = 0x1E000;
    constexpr LayerMask kAtP0 = 0x1E00;
    const LayerMask enemies = _gadget->teamId() == eTEAM_ID::P0 ? kAtP1 : kAtP0;
    if (const RayHit hit = Physics::Raycast(from, straight, maxDistance, enemies)) {
        OnHit(hit.distance, hit.point);
        return;
    }

    Vector3 aim;
    float limit = 0;
    constexpr float kLeastBend = 15;
    if (_prevHit) {
        aim = _prevHitPos;
        limit = secondAngle;
    } else if (firstAngle > kLeastBend) {
        aim = ai->targetCenterPosition();
        limit = firstAngle;
    } else {
        OnMiss();
        return;
    }
    float angle = 0;
    Vector3 axis;
    Quaternion::FromTo(straight, aim - from).ToAngleAxis(angle, axis);
    if (angle > 180) {
        // Takes the short way round: 350 becomes -10, where 350 itself would be held at the limit
        // on the wrong side.
        angle -= 360;
    }
    // With a limit of 20, a target 30 degrees off is aimed at by 20, so the bent ray can still
    // miss and needs its own cast.
    const Quaternion bend = Quaternion::AngleAxis(Clamp(angle, -limit, limit), axis);
    const Vector3 bent = bend * straight;
    const RayHit hit = Physics::Raycast(from, bent, maxDistance, enemies);
    if (!hit) {
        OnMiss();
        return;
    }
    _prevDirection = bent;
    _renderer->transform().SetRotation(bend * _renderer->transform().rotation());
    _prevMod = true;
    OnHit(hit.distance, hit.point);
}

void LaserPointer::OnHit(float distance, Vector3 point) {
    _prevHitPos = point;
    // The points are in the line's own space, along its z axis, so the rotation set earlier gives
    // them their direction.
    _renderer->points() = {Vector3::zero, {0, 0, distance}};
    _prevHit = true;
    _gadget->SetFlag(eGadgetFlags::GunCastHit);
    SetColor(0);
}

void LaserPointer::OnMiss() {
    _prevHit = false;
    SetColor(1);
    _renderer->points() = {Vector3::zero, {0, 0, maxDistance}};
    _gadget->ClarFlag(eGadgetFlags::GunCastHit);
}

}  // namespace zentrox
