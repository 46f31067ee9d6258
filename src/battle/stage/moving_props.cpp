/*
 * Moves stage props and fades a flash light. The train and the lift work out their whole position
 * from the battle clock at each call and add nothing up, so a dropped frame leaves no error
 * behind. The light instead counts its own time from each enabling.
 */
#include "battle/stage/moving_props.h"

#include <cmath>

#include "battle/battle_manager.h"
#include "engine/animation/spline.h"
#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/light.h"

namespace zentrox {

REGISTER_COMPONENT(TrainMover);
REGISTER_COMPONENT(LiftUpDown);
REGISTER_COMPONENT(LightFader);

float TrainMover::LapAt(float battleTime, float offset) {
    const float laps = battleTime * kLapsPerSecond + offset;
    // The floor leaves the part of a lap, for negative sums too: 30 s with an offset of 0.25 is
    // 1.75 laps and gives 0.75, as does an offset of -0.25 at time 0.
    return laps - std::floor(laps);
}

void TrainMover::ListFields(FieldList& fields) {
    fields.Add("_spline", _spline);
    fields.Add("_ofset", _ofset);
}

void TrainMover::OnCreate() {
    _rigidbody = GetComponent<RigidBody>();
    if (_rigidbody) {
        _rigidbody->SetKinematic(true);
    }
}

void TrainMover::OnStep() { Follow(); }

void TrainMover::OnLateFrame() { Follow(); }

void TrainMover::Follow() {
    if (!BattleManager::isExists() || !_spline) {
        return;
    }
    const float t = LapAt(BattleManager::Instance()->battleTime(), _ofset);
    const Vector3 position = _spline->PositionAt(t);
    const Quaternion rotation = _spline->RotationAt(t);
    // A train with a body moves only inside a physics step, through that body; the late frame
    // serves trains without one.
    if (_rigidbody && Time::inStep()) {
        _rigidbody->MoveTo(position);
        _rigidbody->RotateTo(rotation);
    } else if (!_rigidbody) {
        transform().SetPose(position, rotation);
    }
}

float LiftUpDown::RiseAt(float battleTime, float height, float timeRatio) {
    return height * (1 - std::cos(battleTime * timeRatio));
}

void LiftUpDown::ListFields(FieldList& fields) {
    fields.Add("_height", _height);
    fields.Add("_timeRatio", _timeRatio);
}

void LiftUpDown::OnStart() { _defaultPosition = transform().position(); }

void LiftUpDown::OnLateFrame() {
    if (!BattleManager::isExists()) {
        return;
    }
    const float rise = RiseAt(BattleManager::Instance()->battleTime(), _height, _timeRatio);
    transform().SetPosition(_defaultPosition + Vector3::up * rise);
}

void LightFader::ListFields(FieldList& fields) {
    fields.Add("_light", _light);
    fields.Add("_fafeoutTime", _fafeoutTime);
}

void LightFader::OnCreate() {
    if (!_light) {
        _light = GetComponent<Light>();
    }
    // Read once, before any dimming, so that each flash starts from full strength.
    _defaultIntensity = _light ? _light->intensity() : 0;
}

void LightFader::OnEnable() { _time = 0; }

void LightFader::OnFrame() {
    if (!_light) {
        return;
    }
    _time += Time::delta();
    // With 0.5 s to fade, 0.125 s leaves 0.75 of the light. A fade time of zero or less gives
    // darkness at once, without a division.
    const float left = _fafeoutTime > 0 ? Clamp01(1 - _time / _fafeoutTime) : 0;
    _light->SetIntensity(_defaultIntensity * left);
}

}  // namespace zentrox
