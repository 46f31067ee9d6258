#pragma once

#include <cstdint>

#include "battle/team.h"

namespace zentrox {

/// The physics layers that code refers to. A layer tells an object's team and kind.
namespace Layer {

inline constexpr int kDefault = 0;
inline constexpr int kParked = 1;  ///< colliders that a creature part has switched off
inline constexpr int kStage = 8;
inline constexpr int kP0Center = 9;
inline constexpr int kP0Legs = 10;
inline constexpr int kP0GadgetInner = 11;  ///< also bullets, and arms that must not meet the ground
inline constexpr int kP0Gadget = 12;
inline constexpr int kP1Center = 13;
inline constexpr int kP1Legs = 14;
inline constexpr int kP1GadgetInner = 15;
inline constexpr int kP1Gadget = 16;
inline constexpr int kP0Explosion = 19;
inline constexpr int kP1Explosion = 20;
inline constexpr int kP0Extra = 21;  ///< the recovery sphere and extruded parts
inline constexpr int kP1Extra = 22;
inline constexpr int kP0LegSupport = 23;
inline constexpr int kP1LegSupport = 24;
inline constexpr int kNeutralExplosion = 29;
inline constexpr int kP0Viewer = 30;  ///< models on show in the menus
inline constexpr int kP1Viewer = 31;

template <class... Layers>
constexpr uint32_t MaskOf(Layers... layers) {
    return ((1u << (layers & 31)) | ...);
}

}  // namespace Layer

/// What a layer says about the object on it.
namespace LayerUtil {

inline constexpr uint32_t P0RawBodyMask = Layer::MaskOf(Layer::kP0Center, Layer::kP0Legs);
inline constexpr uint32_t P1RawBodyMask = Layer::MaskOf(Layer::kP1Center, Layer::kP1Legs);
inline constexpr uint32_t P0Mask = P0RawBodyMask | Layer::MaskOf(Layer::kP0GadgetInner, Layer::kP0Gadget);
inline constexpr uint32_t P1Mask = P1RawBodyMask | Layer::MaskOf(Layer::kP1GadgetInner, Layer::kP1Gadget);
inline constexpr uint32_t bodyMask = P0Mask | P1Mask;
inline constexpr uint32_t rawBodyMask = P0RawBodyMask | P1RawBodyMask;
inline constexpr uint32_t GadgetMask = bodyMask & ~rawBodyMask;
inline constexpr uint32_t CenterMask = Layer::MaskOf(Layer::kP0Center, Layer::kP1Center);
inline constexpr uint32_t ExtraMask =
    Layer::MaskOf(Layer::kP0Explosion, Layer::kP1Explosion, Layer::kP0Extra, Layer::kP1Extra);

constexpr bool IsIn(int layer, uint32_t mask) { return (Layer::MaskOf(layer) & mask) != 0; }

constexpr bool IsExtra(int layer) { return IsIn(layer, ExtraMask); }
/// Any of a team's layers, those of its gadgets included.
constexpr bool IsBody(int layer) { return IsIn(layer, bodyMask); }
constexpr bool IsRawBody(int layer) { return IsIn(layer, rawBodyMask); }
constexpr bool IsGadget(int layer) { return IsIn(layer, GadgetMask); }
constexpr bool IsGadgetOrBody(int layer) { return IsIn(layer, bodyMask | GadgetMask); }
constexpr bool IsCenterBody(int layer) { return IsIn(layer, CenterMask); }

constexpr eTEAM_ID GetTeam(int layer) {
    if (IsIn(layer, P0Mask)) {
        return eTEAM_ID::P0;
    }
    return IsIn(layer, P1Mask) ? eTEAM_ID::P1 : eTEAM_ID::UNDEF;
}

constexpr int GetExplLayer(eTEAM_ID team) {
    if (team == eTEAM_ID::P0) {
        return Layer::kP0Explosion;
    }
    return team == eTEAM_ID::P1 ? Layer::kP1Explosion : Layer::kNeutralExplosion;
}

}  // namespace LayerUtil

/// What a team's attacks may hit.
namespace LayerGameUtil {

/// Scenery, and every team but the attacker's own.
constexpr uint32_t GetAttackLayerMask(eTEAM_ID team) {
    return Layer::MaskOf(Layer::kDefault, Layer::kStage) | (team == eTEAM_ID::P0 ? 0 : LayerUtil::P0Mask) |
           (team == eTEAM_ID::P1 ? 0 : LayerUtil::P1Mask);
}

constexpr uint32_t GetAttackLayerMaskOnlyBody(eTEAM_ID team) {
    return team == eTEAM_ID::P0 ? LayerUtil::P1Mask : LayerUtil::P0Mask;
}

}  // namespace LayerGameUtil

}  // namespace zentrox
