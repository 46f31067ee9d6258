/*
 * Converts between points and ratios, tests and clamps points, and measures how far a point lies
 * outside a placed box.
 */
#include "gadgets/box.h"

#include "engine/scene/component.h"

namespace zentrox {

void Box::ListFields(FieldList& fields) {
    fields.Add("min", min);
    fields.Add("max", max);
}

Vector3 Box::RatioToPos(Vector3 ratio) const {
    return {Lerp(min.x, max.x, ratio.x), Lerp(min.y, max.y, ratio.y), Lerp(min.z, max.z, ratio.z)};
}

Vector3 Box::GetRatio(Vector3 position) const {
    const Vector3 offset = position - min;
    // Divides by the size, so each axis needs corners that differ.
    return {offset.x / size().x, offset.y / size().y, offset.z / size().z};
}

// Negating x swaps the lesser and greater sides, so the new min takes -max.x: x from 1 to 3
// becomes -3 to -1.
void Box::Mirror(Box& target) const { target = {{-max.x, min.y, min.z}, {-min.x, max.y, max.z}}; }

void Box::Expand(Vector3 point) {
    min = Min(min, point);
    max = Max(max, point);
}

void Box::Clamp(Vector3& position) const {
    for (int axis = 0; axis < 3; ++axis) {
        // Qualified because the member of the same name hides the free function here.
        position[axis] = zentrox::Clamp(position[axis], min[axis], max[axis]);
    }
}

bool Box::ContainNomarginY(Vector3 point, float margin) const {
    return ContainZX(point, margin) && point.y >= min.y && point.y <= max.y;
}

bool Box::ContainZX(Vector3 point, float margin) const {
    return point.x >= min.x + margin && point.x <= max.x - margin && point.z >= min.z + margin &&
           point.z <= max.z - margin;
}

bool Box::ProjectVector(Vector3& correction, Vector3 position, const Transform& root, float margin,
                        bool ignoreY) const {
    const Vector3 toMax = root.position() + root.rotation() * max - Vector3::one * margin - position;
    const Vector3 toMin = root.position() + root.rotation() * min + Vector3::one * margin - position;
    bool isOutside = false;
    for (int axis = 0; axis < 3; ++axis) {
        if ((axis != 1 || !ignoreY) && (toMax[axis] < 0 || toMin[axis] > 0)) {
            // An axis within bounds keeps whatever the caller passed in. With an unturned root at
            // the origin, max.x 5, margin 1 and x at 7, the correction is 4 - 7 = -3.
            correction[axis] = toMax[axis] < 0 ? toMax[axis] : toMin[axis];
            isOutside = true;
        }
    }
    return isOutside;
}

}  // namespace zentrox
