/*
 * Checks a curve function against points worked out by hand, and a path component that is
 * travelled by share of its length. The path takes its nodes from child objects.
 */
#include "engine/animation/spline.h"

#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using SplineTest = EngineTest;

TEST_F(SplineTest, TheCurvePassesThroughItsPointsAndClampsOrWraps) {
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}};
    EXPECT_THAT(CatmullRom(points, 2.0f / 3), IsNear(points[2]));
    // The middle of the first of three segments. The first point stands in for its missing
    // neighbour, so x is (9 * 1 - 2) / 16 = 0.4375 and y is -1 / 16.
    EXPECT_THAT(CatmullRom(points, 1.0f / 6), IsNear({0.4375f, -0.0625f, 0}));
    EXPECT_THAT(CatmullRom(points, 1.5f), IsNear(points[3]));
    // Closing the curve adds a fourth segment, and 1.25 wraps to 0.25, the end of the first.
    EXPECT_THAT(CatmullRom(points, 1.25f, true), IsNear(points[1]));
}

TEST_F(SplineTest, AClosedPathIsTravelledEvenlyFacingForwardAndFollowsItsNodes) {
    const Ref<SceneObject> track = Spawn(R"({"components": {"SplinePath": {"closed": true}}, "children": {
        "A": {"position": [0, 0, 0]}, "B": {"position": [8, 0, 6]}, "C": {"position": [40, 0, 0]},
        "D": {"position": [20, 0, -20]}}})");
    const Ref<SplinePath> path = track->GetComponent<SplinePath>();
    const float stride = path->length() / 200;
    for (int i = 0; i < 220; ++i) {
        const float t = static_cast<float>(i) / 200;
        // The two samples lie 1/200 of the path apart. Divided by the stride, the move has length
        // 1 only if the speed is even, despite the uneven nodes. The first and last samples also
        // cross the seam.
        const Vector3 move = path->PositionAt(t + 0.0025f) - path->PositionAt(t - 0.0025f);
        ASSERT_THAT(move / stride, IsNear(path->RotationAt(t) * Vector3::forward, 0.06f)) << t;
    }

    // The path has been measured by now, so this fails if it keeps old node positions.
    track->transform().Find("A")->SetPosition({0, 9, 0});
    EXPECT_THAT(path->PositionAt(0), IsNear({0, 9, 0}));
}

}  // namespace
}  // namespace zentrox
