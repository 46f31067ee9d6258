/*
 * Checks rotations, vectors and the random stream against results worked out by hand, or by
 * turning a rotation into another form and back. Seeds are fixed, so a failure repeats itself.
 */
#include "engine/core/math/random.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

TEST(QuaternionTest, EulerAnglesTurnAboutZThenXThenY) {
    EXPECT_THAT(Quaternion::Euler(0, 90, 0) * Vector3::forward, IsNear(Vector3::right));
    EXPECT_THAT(Quaternion::Euler(90, 0, 0) * Vector3::forward, IsNear(Vector3::down));
    // Z takes right to up, X takes up to forward, and Y takes forward to right again. In the
    // opposite order the result would be left.
    EXPECT_THAT(Quaternion::Euler(90, 90, 90) * Vector3::right, IsNear(Vector3::right));
    // Angles come back from 0 to 360, so -10 reads as 350.
    EXPECT_THAT(Quaternion::Euler(-10, 200, 0).eulerAngles(), IsNear({350, 200, 0}));
}

TEST(QuaternionTest, EveryFormOfARotationGivesItBack) {
    RandomStream random(7);
    // The awkward cases come first: no turn and so no axis, a pitch of 90 either way, where
    // heading and roll fall together, and half turns.
    std::vector rotations{Quaternion::identity,         Quaternion::Euler(90, 30, 10), Quaternion::Euler(-90, 30, 10),
                          Quaternion::Euler(0, 180, 0), Quaternion::Euler(180, 0, 0),  Quaternion::Euler(0, 0, 180)};
    std::generate_n(std::back_inserter(rotations), 200, [&] { return random.Rotation(); });

    for (const Quaternion rotation : rotations) {
        float degrees = 0;
        Vector3 axis;
        rotation.ToAngleAxis(degrees, axis);
        // Rotations are compared by the angle between them, since different Euler angles can
        // describe the same one.
        EXPECT_LT(Angle(Quaternion::AngleAxis(degrees, axis), rotation), 0.01f);
        EXPECT_LT(Angle(Quaternion::Euler(rotation.eulerAngles()), rotation), 0.01f);
        EXPECT_LT(Angle(Quaternion::Look(rotation * Vector3::forward, rotation * Vector3::up), rotation), 0.01f);
        EXPECT_THAT(Quaternion::FromTo(Vector3::up * 3, rotation * Vector3::up) * Vector3::up,
                    IsNear(rotation * Vector3::up));
    }
}

TEST(QuaternionTest, SlerpTakesTheShortWayAtAnEvenPace) {
    // 270 degrees one way is 90 the other; a third of that is -30, or 330.
    const Quaternion turned = Slerp(Quaternion::identity, Quaternion::Euler(0, 270, 0), 1.0f / 3);
    EXPECT_NEAR(turned.eulerAngles().y, 330, 0.01f);
}

TEST(VectorTest, DegenerateInputGivesFiniteAnswers) {
    EXPECT_EQ(Vector3::zero.normalized(), Vector3::zero);
    EXPECT_EQ(Angle(Vector3::zero, Vector3::up), 0);
    EXPECT_EQ(Quaternion::Look(Vector3::zero), Quaternion::identity);
    EXPECT_THAT(Quaternion::Look(Vector3::up) * Vector3::forward, IsNear(Vector3::up));
    // Opposite vectors share no single plane to turn in, so any direction at right angles to them
    // will do.
    EXPECT_NEAR(Dot(Slerp(Vector3::up, Vector3::down, 0.5f), Vector3::up), 0, 1e-5);
}

TEST(RandomTest, AnIntegerRangeReachesAllButItsEnd) {
    RandomStream random(1);
    std::set<int> seen;
    for (int draw = 0; draw < 200; ++draw) {
        seen.insert(random.Range(-2, 2));
    }
    EXPECT_THAT(seen, testing::ElementsAre(-2, -1, 0, 1));
}

}  // namespace
}  // namespace zentrox
