/*
 * Implements small debug components that each work alone through their own hooks: one drives the
 * time scale, one sends damage marks to a material, one counts frames and one lists the parts of a
 * debug screen. Their targets come from the listed fields.
 */
#include "framework/debug/debug_components.h"

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/ui/text.h"

namespace zentrox {

REGISTER_COMPONENT(DeltaTimeSet);
REGISTER_COMPONENT(RaycastMousePoint);
REGISTER_COMPONENT(DispFps);
REGISTER_COMPONENT(StaticDebug);

void DeltaTimeSet::ListFields(FieldList& fields) { fields.Add("_timeScale", _timeScale); }

// Sets the scale anew in each frame hook, so a scale set elsewhere is overwritten here.
void DeltaTimeSet::OnFrame() { Time::SetScale(Input::KeyHeld(Key::N) ? _timeScale : 0); }

void RaycastMousePoint::ListFields(FieldList& fields) { fields.Add("_targetMaterial", _targetMaterial); }

void RaycastMousePoint::OnFrame() {
    constexpr float kSecondsBetweenMarks = 0.1f;
    constexpr float kReach = 100;
    constexpr float kMarkRadius = 0.02f;

    // The timer also runs while the button is up, so a press after a long enough wait marks at
    // once. A ray that hits nothing leaves the timer alone, and the next frame tries again.
    _hitTimer += Time::delta();
    if (_hitTimer <= kSecondsBetweenMarks || !Input::MouseHeld(MouseButton::Left)) {
        return;
    }
    const Ray ray = Camera::main()->ScreenPointToRay(Input::mousePosition());
    if (const RayHit hit = Physics::Raycast(ray.origin, ray.direction, kReach)) {
        _hitTimer = 0;
        AddPoint(hit.collider->transform().PointToLocal(hit.point), kMarkRadius, 1, 1, 1, 0);
    }
}

void RaycastMousePoint::AddPoint(Vector3 point, float hitRadius, float dirt, float burn, float heat, float clip) {
    // The fourth component holds one minus the radius, so a radius of 0.02 is stored as 0.98.
    _points[_counter] = {point.x, point.y, point.z, 1 - hitRadius};
    _data[_counter] = {dirt, heat, burn, clip};
    // After slot 9 the counter returns to 0, where the oldest mark is.
    _counter = (_counter + 1) % kMarkCount;
    _targetMaterial->SetVectors("_Points", _points);
    _targetMaterial->SetVectors("_Data", _data);
}

void DispFps::ListFields(FieldList& fields) { fields.Add("_text", _text); }

void DispFps::OnStart() {
    _countStart = Time::realNow();
    object().SetActive(false);
}

void DispFps::OnFrame() {
    ++_frameCount;
    if (const double seconds = Time::realNow() - _countStart; seconds >= 1) {
        // Divides by the time that really passed: 90 frames in 1.5 seconds show as 60.0.
        _text->SetText(FormatNumber(std::exchange(_frameCount, 0) / seconds, "F1"));
        _countStart += seconds;
    }
}

void StaticDebug::ListFields(FieldList& fields) {
    fields.Add("_screen", _screen);
    fields.Add("_button", _button);
}

}  // namespace zentrox
