// Draw calls, triangles and CPU time for a frame of a small stage, by the number of creatures and of views.

#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/pipeline/draw_list.h"
#include "engine/render/pipeline/view.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_stats.h"
#include "engine/scene/object_builder.h"
#include "engine/scene/scenes.h"

namespace zentrox {
namespace {

void SetStage(int creatures, int views) {
    [[clang::no_destroy]] static Engine engine(
        {.dataFolder = std::filesystem::temp_directory_path() / "zentrox-bench", .headless = true});
    Scenes::LoadNow("showcase", LoadMode::Single);

    for (int index = 0; index < creatures; ++index) {
        const Quaternion turn = Quaternion::Euler(0, 90 + 360.0f * index / creatures, 0);
        const Ref<SceneObject> model =
            Instantiate(LoadTemplate("creatures/looks/zwi/view"), turn * Vector3::back * 5, turn);
        DestroyNow(model->GetComponentInChildren<Camera>());
    }
    for (int index = 0; views > 1 && index < views; ++index) {
        const Ref<Camera> camera = index == 0 ? Camera::main() : Instantiate(Camera::main());
        // The views fill the screen two by two.
        const float column = index % 2 == 0 ? 0.0f : 1.0f;
        const float row = index < 2 ? 0.0f : 1.0f;
        camera->SetViewport({column * 0.5f, row * 0.5f, 0.5f, 0.5f});
    }
    for (int frame = 0; frame < Time::kFramesPerSecond; ++frame) {
        engine.RunFrame();
    }
}

/// The engine's own share of a view: bounds, culling, poses, particles and batches. No driver is involved.
void BuildDrawList(benchmark::State& state) {
    SetStage(static_cast<int>(state.range()), 1);
    const Camera& camera = *Camera::main();
    for (auto _ : state) {
        const View view(camera, SnapToPixels(camera.pixelRect()));
        const Frustum frustum(view.worldToClip);
        DrawList list(view.eye, view.rotation);
        for (const Drawable& drawable : Drawable::Gather()) {
            if (frustum.Touches(drawable.bounds)) {
                list.Add(*drawable.renderer, drawable.bounds);
            }
        }
        list.Sort();
        state.counters["batches"] = static_cast<double>(list.batches().size());
    }
}

/// A whole 720p frame. With a software renderer, the CPU column is that of all its threads.
void DrawFrame(benchmark::State& state, const char* quality) {
    SetStage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    RenderQuality::Use(*Assets::Load<RenderQuality>(quality));
    Graphics::Capture();
    for (auto _ : state) {
        Graphics::DrawFrame();
        glFinish();
    }
    state.counters["draw_calls"] = RenderStats::current().drawCalls;
    state.counters["triangles"] = RenderStats::current().triangles;
}

void Fights(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"creatures", "views"})->Args({0, 1})->Args({2, 1})->Args({8, 1})->Args({4, 4});
    benchmark->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BuildDrawList)->ArgName("creatures")->Arg(2)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrawFrame, simple, "quality/simple")->Apply(Fights);
BENCHMARK_CAPTURE(DrawFrame, good, "quality/good")->Apply(Fights);
BENCHMARK_CAPTURE(DrawFrame, beautiful, "quality/beautiful")->Apply(Fights);

}  // namespace
}  // namespace zentrox

BENCHMARK_MAIN();
