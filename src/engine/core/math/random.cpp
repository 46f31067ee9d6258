/*
 * Derives all its random values from a 64-bit state that `NextBits` advances by a fixed step and
 * then scrambles. Results depend on the seed and on the order of the draws, so adding or removing
 * a draw changes those after it.
 */
#include "engine/core/math/random.h"

namespace zentrox {

uint32_t RandomStream::NextBits() {
    _state += 0x9e3779b97f4a7c15;
    uint64_t mixed = _state;
    mixed = (mixed ^ mixed >> 30) * 0xbf58476d1ce4e5b9;
    mixed = (mixed ^ mixed >> 27) * 0x94d049bb133111eb;
    return static_cast<uint32_t>((mixed ^ mixed >> 31) >> 32);
}

float RandomStream::Value() {
    // A float holds 24 bits exactly, so the largest result stays just below 1.
    constexpr float kSteps = 1 << 24;
    return static_cast<float>(NextBits() >> 8) / kSteps;
}

int RandomStream::Range(int low, int high) {
    if (high <= low) {
        return low;
    }
    // Widened first, as `high - low` can overflow an int. The product's upper half is the offset:
    // a count of 10 and bits of 0x80000000 give 5.
    const auto count = static_cast<uint64_t>(int64_t{high} - low);
    return static_cast<int>(low + static_cast<int64_t>(NextBits() * count >> 32));
}

Vector2 RandomStream::InsideUnitCircle() {
    const float angle = Range(0.0f, 2 * kPi);
    // The square root spreads points evenly over the area; without it they would crowd the centre.
    return Vector2{std::cos(angle), std::sin(angle)} * std::sqrt(Value());
}

Vector3 RandomStream::OnUnitSphere() {
    // Bands of equal height on a sphere have equal area, so an even height gives even cover.
    const float height = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 2 * kPi);
    const float radius = std::sqrt(1 - Square(height));
    return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

Vector3 RandomStream::InsideUnitSphere() {
    const Vector3 direction = OnUnitSphere();
    return direction * std::cbrt(Value());
}

Quaternion RandomStream::Rotation() {
    const Quaternion aim = Quaternion::Look(OnUnitSphere());
    return aim * Quaternion::Euler(0, 0, Range(0.0f, 360.0f));
}

RandomStream& Random() {
    static RandomStream stream;
    return stream;
}

namespace {
uint64_t lookSeedsGiven = 0;
}  // namespace

uint64_t NextLookSeed() { return ++lookSeedsGiven; }

void RestartLookSeeds() { lookSeedsGiven = 0; }

}  // namespace zentrox
