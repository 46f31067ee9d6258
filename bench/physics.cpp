// Trial fighters shove for a minute, three times over; the line that ends in "fastest" is the one to read.
//
// worst_gap should stay under 0.08 and non_finite at 0. over_bullet, the whole frame's time as a multiple of the time
// inside Bullet, should stay under 1.25, and step_ms of sixteen fighters under five times that of four.

#include <algorithm>
#include <ctime>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "tests/engine/physics/trial.h"

namespace zentrox {
namespace {

using rigs::Armament;

constexpr int kSeconds = 60;

void Shove(benchmark::State& state, int count, Armament armament, bool onMesh) {
    Engine engine({.headless = true});
    onMesh ? Ref<Collider>(rigs::MakeMeshFloor(50, 4)) : Ref<Collider>(rigs::MakeFloor());
    rigs::MakeTrial(count, armament);

    const PhysicsStats before = Physics::stats();
    const std::clock_t start = std::clock();
    float worstGap = 0;
    for ([[maybe_unused]] auto frame : state) {
        engine.RunFrame();
        worstGap = std::max(worstGap, Physics::stats().steps > before.steps ? Physics::stats().worstJointGap : 0);
    }

    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    const PhysicsStats& after = Physics::stats();
    state.counters["step_ms"] = 1000 * seconds / static_cast<double>(after.steps - before.steps);
    state.counters["over_bullet"] = seconds / (after.bulletSeconds - before.bulletSeconds);
    state.counters["worst_gap"] = worstGap;
    state.counters["non_finite"] = after.nonFinite - before.nonFinite;
}

/// A trial plays out the same each time, so of its repeats the fastest is the one that other programs slowed least.
void ForAMinute(benchmark::internal::Benchmark* trial) {
    trial->Iterations(kSeconds * Time::kFramesPerSecond)
        ->Repetitions(3)
        ->ComputeStatistics("fastest", [](const std::vector<double>& values) { return std::ranges::min(values); })
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(Shove, four, 4, Armament::None, false)->Apply(ForAMinute);
BENCHMARK_CAPTURE(Shove, sixteen, 16, Armament::None, false)->Apply(ForAMinute);
BENCHMARK_CAPTURE(Shove, four_on_a_mesh, 4, Armament::None, true)->Apply(ForAMinute);
BENCHMARK_CAPTURE(Shove, four_with_weapons, 4, Armament::Weapon, false)->Apply(ForAMinute);
BENCHMARK_CAPTURE(Shove, two_holding_each_other, 2, Armament::HeldByRival, false)->Apply(ForAMinute);
BENCHMARK_CAPTURE(Shove, one_with_both_hands, 1, Armament::TwoHandedWeapon, false)->Apply(ForAMinute);

}  // namespace
}  // namespace zentrox

BENCHMARK_MAIN();
