/*
 * Builds a strip, a beam and a tracer from JSON scenes and reads back what each passes on for
 * drawing. A strip gets its shape from points and radiuses written by hand and then applied. A
 * beam fills its strip from its own particles as time runs, and a tracer sets its line's two ends
 * at once. The strip and the beam need frames or time to pass between the change and the check.
 */
#include "gadgets/effects/line_effects.h"

#include "engine/render/effects/line_renderer.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

class LineEffects : public GadgetTest {
protected:
    Ref<LineSegmentRenderer> MakeStrip() {
        return Spawn(R"({"components": {"LineRenderer": {"width": 1}, "LineSegmentRenderer": {}}})")
            ->GetComponent<LineSegmentRenderer>();
    }

    // SetPointCount has to come first, because the loop writes into points and radiuses by index,
    // and Apply last, because it takes up what the loop wrote. The points lie one unit apart along
    // z.
    static void Lay(LineSegmentRenderer& strip, int count) {
        strip.SetPointCount(count);
        for (int i = 0; i < count; ++i) {
            strip.points[i].pos = {0, 1, static_cast<float>(i)};
            strip.radiuses[i] = 0.5f;
        }
        strip.Apply();
    }
};

TEST_F(LineEffects, AStripGetsABiggerBufferInTheOtherSlotAndKeepsItWhenItShrinks) {
    const Ref<LineSegmentRenderer> strip = MakeStrip();
    const LineRenderer& drawn = *strip->GetComponent<LineRenderer>();
    Lay(*strip, 1);
    EXPECT_EQ(strip->bufferPointLength(), 0) << "one point is no strip";

    struct Step {
        int points;
        int slot;
        int buffer;
    };
    // Four points take slot 1 with room for 4. Six do not fit, so slot 0 gets room for 6. Back at
    // four, the larger buffer still serves, so slot 0 and its 6 stay while only four points are
    // drawn.
    for (const Step step : {Step{4, 1, 4}, Step{6, 0, 6}, Step{4, 0, 6}}) {
        Lay(*strip, step.points);
        RunFrames(2);
        EXPECT_EQ(strip->bufferSlot(), step.slot) << step.points;
        EXPECT_EQ(strip->bufferPointLength(), step.buffer) << step.points;
        EXPECT_EQ(drawn.points().size(), static_cast<size_t>(step.points));
    }
    // A point's normal is as long as its radius, here 0.5, and u reaches 1 at the last of the four
    // points.
    EXPECT_NEAR(strip->points[1].normal.magnitude(), 0.5f, 1e-5f);
    EXPECT_NEAR(strip->points[3].u, 1, 1e-5f);

    strip->Clear();
    RunFrames(1);
    EXPECT_FALSE(drawn.enabled()) << "the first draw after a clear draws nothing";
}

TEST_F(LineEffects, AStoppedBeamDrawsWhatItHasSentOutUntilTheLastHasDied) {
    const Ref<SceneObject> emitter = Spawn(R"({
        "components": {"LineSegmentBeam": {"_lineSegmentLenderer": "Strip", "_lifeTime": 1}},
        "children": {"Strip": {"components": {"LineRenderer": {}, "LineSegmentRenderer": {}}}}})");
    const Ref<LineSegmentBeam> beam = emitter->GetComponent<LineSegmentBeam>();
    const Ref<LineSegmentRenderer> strip = emitter->GetComponentInChildren<LineSegmentRenderer>();
    beam->Play();
    RunSeconds(1.5f);
    EXPECT_EQ(beam->particleCount(), 5);
    EXPECT_EQ(strip->points.size(), 6U) << "and the emitter";

    beam->Stop();
    RunSeconds(0.5f);
    EXPECT_GT(beam->particleCount(), 0);
    // Once stopped, the beam no longer adds the emitter as an extra point, so the strip has just
    // one point for each living particle.
    EXPECT_EQ(strip->points.size(), static_cast<size_t>(beam->particleCount()));
    EXPECT_TRUE(PlayUntil([&] { return beam->particleCount() == 0; }, 1));
    EXPECT_EQ(strip->renderCount, 0);
}

TEST_F(LineEffects, ATracerIsNeverLongerThanItWasMade) {
    const Ref<SceneObject> line =
        Spawn(R"({"components": {"LineRenderer": {"points": [[0, 0, 0], [0, 0, 10]]}, "LineFadeout": {}}})");
    // The line was made 10 long and the ends asked for lie 50 apart, so the far end is drawn in to
    // z = 10. The second pair lies 3 apart, within the 10, and is kept as given.
    line->GetComponent<LineFadeout>()->SetPositions({1, 0, 0}, {1, 0, 50});
    const LineRenderer& drawn = *line->GetComponent<LineRenderer>();
    EXPECT_TRUE(drawn.usesWorldSpace());
    EXPECT_THAT(drawn.points()[1], IsNear(Vector3{1, 0, 10}, 1e-4f));
    line->GetComponent<LineFadeout>()->SetPositions({1, 0, 0}, {4, 0, 0});
    EXPECT_THAT(drawn.points()[1], IsNear(Vector3{4, 0, 0}, 1e-4f));
}

}  // namespace
}  // namespace zentrox
