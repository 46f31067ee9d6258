/*
 * Turns debug shapes into short-lived line renderers. The axis, chain and body helpers build
 * `GizmoStack` values and process them at once; a line becomes one renderer, and a sphere becomes
 * three rings. Nothing is kept between frames, so a drawing that should stay visible must be
 * requested again every frame.
 */
#include "framework/debug/gizmos.h"

#include "engine/physics/rigid_body.h"
#include "engine/render/effects/line_renderer.h"

namespace zentrox {
namespace {

constexpr float kLineWidth = 0.04f;
constexpr float kMarkRadius = 0.1f;

// Each call makes an object of its own and asks for its destruction straight away, which still
// leaves it visible for the frame.
void DrawThrough(std::vector<Vector3> points, Color color) {
    const Ref<LineRenderer> line = SceneObject::Create("Gizmo")->AddComponent<LineRenderer>();
    line->points() = std::move(points);
    line->SetWidth(kLineWidth);
    line->SetColors(color, color);
    Destroy(line->object());
}

std::vector<Vector3> Circle(Vector3 center, Vector3 axis, float radius) {
    constexpr int kStepDegrees = 15;
    std::vector<Vector3> points;
    // Includes 360 degrees, so the last of the 25 points falls on the first and closes the ring.
    for (int degrees = 0; degrees <= 360; degrees += kStepDegrees) {
        points.push_back(center +
                         Quaternion::AngleAxis(static_cast<float>(degrees), axis) * Perpendicular(axis) * radius);
    }
    return points;
}

}  // namespace

REGISTER_COMPONENT(PhysicsGizmos);

void GizmoStack::Process() const {
    if (_gizmo == eGizmoType::Line) {
        DrawThrough({position, position2}, color);
        return;
    }
    for (const Vector3 axis : {Vector3::right, Vector3::up, Vector3::forward}) {
        DrawThrough(Circle(position, axis, position2.x), color);
    }
}

void GizmosUtil::DrawAxis(Vector3 position, Quaternion rotation) {
    constexpr float kScale = 4;
    if (rotation.w == 0) {
        return;
    }
    for (const Vector3 axis : {Vector3::right, Vector3::up, Vector3::forward}) {
        // The axis doubles as its colour: right is (1, 0, 0), which gives red.
        const Color color{axis.x, axis.y, axis.z};
        const Vector3 tip = position + rotation * axis * kScale;
        GizmoStack::AddDrawLine(color, position, tip).Process();
        GizmoStack::AddDrawWireSphere(color, tip, kMarkRadius * kScale).Process();
    }
}

void GizmosUtil::DrawChain(std::span<const Ref<Transform>> chain) {
    // Starts at 1 because each line runs back to the previous transform. A chain of one gets just
    // the end mark, and an empty chain gets nothing.
    for (size_t index = 1; index < chain.size(); ++index) {
        GizmoStack::AddDrawLine(Color::white, chain[index]->position(), chain[index - 1]->position()).Process();
    }
    if (!chain.empty()) {
        GizmoStack::AddDrawWireSphere(Color::white, chain.back()->position(), kMarkRadius).Process();
    }
}

void PhysicsGizmos::OnLateFrame() {
    constexpr float kRadius = 0.3f;
    GizmoStack::AddDrawWireSphere(Color::yellow, GetComponent<RigidBody>()->worldCenterOfMass(), kRadius).Process();
}

}  // namespace zentrox
