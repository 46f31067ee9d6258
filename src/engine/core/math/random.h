#pragma once

#include <cstdint>

#include "engine/core/math/quaternion.h"

namespace zentrox {

/// A small generator that gives the same numbers for the same seed on every machine.
class RandomStream {
public:
    explicit RandomStream(uint64_t seed = 0) : _state(seed) {}

    uint32_t NextBits();
    /// From 0 to 1.
    float Value();
    float Range(float low, float high) { return LerpUnclamped(low, high, Value()); }
    /// From `low` up to but not including `high`; `low` when the range is empty.
    int Range(int low, int high);
    Vector2 InsideUnitCircle();
    Vector3 OnUnitSphere();
    Vector3 InsideUnitSphere();
    Quaternion Rotation();

private:
    uint64_t _state;
};

/// The stream that game rules draw from. Whatever is only seen or heard keeps a stream of its own.
RandomStream& Random();

/// A seed for a stream of its own, such as a particle emitter's. The seeds count again from each change of scene, so
/// that the looks of a scene follow from that scene alone, never from how many objects the menus before it held:
/// logic that waits for an effect to end would otherwise fight differently.
uint64_t NextLookSeed();
/// Counts the seeds again from the first; a change of scene calls it.
void RestartLookSeeds();

}  // namespace zentrox
