#pragma once

#include <LinearMath/btQuaternion.h>

#include "engine/core/math/quaternion.h"

namespace zentrox {

// Bullet's arithmetic is the same in a left-handed space, so nothing is mirrored.

inline btVector3 ToSim(Vector3 vector) { return {vector.x, vector.y, vector.z}; }
inline btQuaternion ToSim(Quaternion rotation) { return {rotation.x, rotation.y, rotation.z, rotation.w}; }
inline Vector3 FromSim(const btVector3& vector) { return {vector.x(), vector.y(), vector.z()}; }
inline Quaternion FromSim(const btQuaternion& rotation) {
    return {rotation.x(), rotation.y(), rotation.z(), rotation.w()};
}

}  // namespace zentrox
