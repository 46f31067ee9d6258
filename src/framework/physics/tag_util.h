#pragma once

#include "engine/scene/scene_object.h"

namespace zentrox::TagUtil {

// What the tag of a collider's object means to the hit rules.

inline bool IsHardBody(const Component& hit) { return hit.object().HasTag("HardBody"); }
inline bool IsArmor(const Component& hit) { return hit.object().HasTag("Armor"); }

inline bool IsHardGadget(const Component& hit) {
    const SceneObject& object = hit.object();
    return object.HasTag("HardGadget") || object.HasTag("Attack") || object.HasTag("Wood");
}

inline bool IsAllGadget(const Component& hit) { return IsHardGadget(hit) || IsArmor(hit); }

}  // namespace zentrox::TagUtil
