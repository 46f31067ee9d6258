#pragma once

#include <span>

#include "engine/scene/component.h"

namespace zentrox {

/// One shape of a debug drawing, which can be kept and drawn later.
struct GizmoStack {
    enum class eGizmoType { Line, WireSphere };

    static GizmoStack AddDrawLine(Color color, Vector3 from, Vector3 to) { return {eGizmoType::Line, color, from, to}; }
    static GizmoStack AddDrawWireSphere(Color color, Vector3 center, float radius) {
        return {eGizmoType::WireSphere, color, center, {radius}};
    }

    /// Shows the shape in the world for this frame.
    void Process() const;

    eGizmoType _gizmo;
    Color color;
    Vector3 position;
    Vector3 position2;  ///< of a sphere, x is the radius
};

/// Debug drawings that last for one frame.
namespace GizmosUtil {

/// Red, green and blue for x, y and z. A rotation whose w is 0 counts as unset, and draws nothing.
void DrawAxis(Vector3 position, Quaternion rotation);
/// Joins the transforms, and marks the last.
void DrawChain(std::span<const Ref<Transform>> chain);

}  // namespace GizmosUtil

/// Marks the centre of mass of its object's body.
class PhysicsGizmos : public Component {
protected:
    void OnLateFrame() override;
};

}  // namespace zentrox
