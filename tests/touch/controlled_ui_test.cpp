#include "touch/cursor/controlled_ui.h"

#include "framework/scenes/scene_manager.h"
#include "screens/battle/ui_pause.h"
#include "tests/battle/battle_fixture.h"

namespace zentrox {
namespace {

/// Counts its readings of the controllers, and the frames and physics steps in which they could happen.
class CountingPanel : public ControlledUI {
public:
    /// They outlive the panel, which a scene change destroys.
    static void Reset() { updates = frames = steps = 0; }

    static inline int updates = 0;
    static inline int frames = 0;
    static inline int steps = 0;

protected:
    void ControlUpdate() override { ++updates; }
    void OnFrame() override {
        ControlledUI::OnFrame();
        ++frames;
    }
    void OnStep() override {
        ControlledUI::OnStep();
        ++steps;
    }
};

REGISTER_COMPONENT(CountingPanel);

using ControlledUITest = BattleTest;

TEST_F(ControlledUITest, APanelReadsOnTheControllersClockAndNotDuringASceneChange) {
    Begin({});
    Spawn(R"({"components": {"CountingPanel": {}}})");
    using Panel = CountingPanel;

    // A fight reads on physics steps, which slow motion makes fewer than frames.
    Time::SetScale(0.5f);
    Panel::Reset();
    RunFrames(60);
    EXPECT_GT(Panel::steps, 0);
    EXPECT_LT(Panel::steps, Panel::frames);
    EXPECT_EQ(Panel::updates, Panel::steps);
    Time::SetScale(1);

    // A pause reads once a frame.
    UIPause::Instance()->SetPaused(true);
    RunFrames(2);
    Panel::Reset();
    RunFrames(30);
    EXPECT_EQ(Panel::updates, 30);

    // Leaving from the pause, until the old scene has gone.
    SceneManager::LoadWithFade(kSelector);
    Panel::Reset();
    while (SceneManager::IsSceneChanging()) {
        RunFrames(1);
    }
    EXPECT_GT(Panel::frames, 0);
    EXPECT_EQ(Panel::updates, 0);
}

}  // namespace
}  // namespace zentrox
