// The cost of a frame by the number of components and routines in it, and what an idle frame allocates.

#include <cstdlib>

#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/scene/component.h"

namespace {

// Times RunFrame on one headless engine that the benchmarks share, with a chosen number of objects
// holding one component each. The replaced operator new counts allocations in the whole program.
// Frame reports how many fell within its timed loop.
size_t allocationCount = 0;

}  // namespace

void* operator new(size_t size) {
    ++allocationCount;
    return std::malloc(size);
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }

namespace zentrox {
namespace {

class Inert : public Component {};

class Ticking : public Component {
protected:
    void OnFrame() override { benchmark::DoNotOptimize(++_count); }

private:
    int _count = 0;
};

class Waiting : public Component {
protected:
    Routine OnStartRoutine() override {
        while (true) {
            co_await NextFrame{};
        }
    }
};

Engine& TheEngine() {
    [[clang::no_destroy]] static Engine engine(
        {.dataFolder = std::filesystem::temp_directory_path() / "zentrox-bench", .headless = true});
    return engine;
}

template <class T>
void Frame(benchmark::State& state) {
    constexpr int kWarmUpFrames = 10;
    Engine& engine = TheEngine();
    const Ref<SceneObject> root = SceneObject::Create("Root");
    for (int index = 0; index < state.range(); ++index) {
        SceneObject::Create("Object", root->transform())->AddComponent<T>();
    }
    // These frames take the new objects' first-frame work out of both the time and the allocation
    // count.
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        engine.RunFrame();
    }

    const size_t allocationsBefore = allocationCount;
    for ([[maybe_unused]] auto iteration : state) {
        engine.RunFrame();
    }
    const auto allocations = static_cast<double>(allocationCount - allocationsBefore);
    // A total for the run, not a mean per frame: one allocation in each of 500 frames reads as
    // 500.
    state.counters["allocations"] = allocations;
    state.SetComplexityN(state.range());
    // The engine outlives this call, so objects left in it would add to the next run's frames.
    DestroyNow(root);
}

// Zero objects give the bare frame's cost, against 10000 components that override nothing.
BENCHMARK(Frame<Inert>)->Arg(0)->Arg(10000);
BENCHMARK(Frame<Ticking>)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Complexity(benchmark::oN);
BENCHMARK(Frame<Waiting>)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Complexity(benchmark::oN);

}  // namespace
}  // namespace zentrox

BENCHMARK_MAIN();
