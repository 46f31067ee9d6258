// What a menu costs: at rest, when its layout changes, and when it is turned into triangles.

#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/render/ui_layer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_drawing.h"

namespace zentrox {
namespace {

// Built on the first call and shared by every benchmark after that. It runs headless, and
// no_destroy keeps its destructor from running at exit.
Engine& TheEngine() {
    [[clang::no_destroy]] static Engine engine(
        {.dataFolder = std::filesystem::temp_directory_path() / "zentrox-bench", .headless = true});
    return engine;
}

/// A grid of labelled buttons, which is gone when this is.
class Menu {
public:
    // The bare call to TheEngine() makes sure that the engine exists before the first object is
    // created. The frame at the end keeps the menu's first one out of the timed loops.
    explicit Menu(int64_t buttonCount) {
        TheEngine();
        _root = SceneObject::Create("Menu");
        _root->AddComponent<Canvas>();
        _root->AddComponent<GridLayout>();
        for (int index = 0; index < buttonCount; ++index) {
            _lastButton = SceneObject::Create("Button", _root->transform());
            _lastButton->AddComponent<Image>();
            _lastButton->AddComponent<Button>();
            SceneObject::Create("Label", _lastButton->transform())
                ->AddComponent<Text>()
                ->SetText(Format("No. {0}", index));
        }
        TheEngine().RunFrame();
    }

    // The buttons and labels hang below the root, so only the root is destroyed by name.
    ~Menu() { DestroyNow(_root); }

    // Calls alternate between hiding and showing the button. It needs a menu of at least one
    // button.
    void ToggleLastButton() const { _lastButton->SetActive(!_lastButton->activeSelf()); }

private:
    Ref<SceneObject> _root;
    Ref<SceneObject> _lastButton;
};

void RunFrames(benchmark::State& state, bool changing) {
    const Menu menu(state.range());
    // The count runs on across menus, so only its growth from here on belongs to the loop.
    const int layoutsBefore = Canvas::layoutCount();
    for ([[maybe_unused]] auto iteration : state) {
        if (changing) {
            menu.ToggleLastButton();
        }
        TheEngine().RunFrame();
    }
    // Divided by the iterations: 300 layouts in 100 frames are reported as 3.
    state.counters["layouts_per_frame"] = {static_cast<double>(Canvas::layoutCount() - layoutsBefore),
                                           benchmark::Counter::kAvgIterations};
    state.SetComplexityN(state.range());
}

void Triangles(benchmark::State& state) {
    const Menu menu(state.range());
    const UiLayer& layer = *BuildUiLayers().front();
    state.counters["batches"] = static_cast<double>(layer.batches.size());
    // Three indices make a triangle, so 600 of them count as 200.
    state.counters["triangles"] = static_cast<double>(layer.indices.size()) / 3;
    for ([[maybe_unused]] auto iteration : state) {
        benchmark::DoNotOptimize(BuildUiLayers());
    }
}

BENCHMARK_CAPTURE(RunFrames, unchanged, false)->Arg(50)->Arg(200);
// Range adds the powers of two between its ends, giving 50, 64, 128, 256, 512 and 800 buttons, to
// which a linear cost is fitted.
BENCHMARK_CAPTURE(RunFrames, changing, true)->RangeMultiplier(2)->Range(50, 800)->Complexity(benchmark::oN);
BENCHMARK(Triangles)->Arg(50)->Arg(200);

}  // namespace
}  // namespace zentrox

BENCHMARK_MAIN();
