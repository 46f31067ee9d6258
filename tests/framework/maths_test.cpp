/*
 * Pins down the numeric rules of the maths, layer, timer and noise helpers, mostly at ties, limits
 * and wrap-around points. The plain tests compare pure functions with values worked out by hand or
 * by a slower reference loop. Those that need gravity, a running clock or the error log use the
 * engine fixture.
 */
#include "engine/physics/physics.h"
#include "framework/caches/transform_caches.h"
#include "framework/math/timers.h"
#include "framework/math/vector_extensions.h"
#include "framework/noise/noise.h"
#include "framework/physics/layer_util.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

TEST(MathTest, WrappingMatchesRepeatedStepsAndEndsForHugeValues) {
    // The slow reference: it takes off one period at a time until the value is within the bound.
    // The bound itself stays and the sign is kept, so with period and bound 30, 60 gives 30 and
    // -37.5 gives -7.5.
    const auto stepped = [](float value, float period, float bound) {
        while (std::abs(value) > bound) {
            value -= Sign(value) * period;
        }
        return value;
    };
    // Steps of 7.5 are exact in binary, which is why the results can be compared without a
    // tolerance.
    for (float value = -1500; value <= 1500; value += 7.5f) {
        EXPECT_EQ(Math::NormalizeAngle(value), stepped(value, 360, 180)) << value;
        EXPECT_EQ(Math::Cycle(value, 30), stepped(value, 30, 30)) << value;
    }
    // Near 1e30 neighbouring floats lie much further apart than 360, so subtracting one period
    // changes nothing and a stepping loop would never end.
    EXPECT_LE(std::abs(Math::NormalizeAngle(1e30f)), 180);
    EXPECT_LE(std::abs(Math::RadCycle(-kMaxFloat)), kPi);
    EXPECT_TRUE(std::isnan(Math::NormalizeAngle(kInfinity)));
}

// The cutoff rescales what is left above the threshold: (0.6 - 0.2) / (1 - 0.2) = 0.5, with the
// sign kept. On a tie in size SlelectMajour gives the first value and GetMajor the second. For the
// distance, the line stops 5 units along its direction whatever the direction's length, so the
// nearest point is (0, 0, 5) and the result 3 * 3 + 4 * 4 = 25.
TEST(MathTest, ScalarRulesHoldAtTheirEdges) {
    // The angle range is 30 either way around -170, so it runs from 160 across 180 to -140: 170
    // lies inside and 100 is moved to 160. Decibels are 20 * log10, kept between -96 and 20, so
    // 100 gives 20 and not 40.
    const std::pair<float, float> kCases[] = {
        {Math::AngleRangeClamp(170, 30, -170), 170},
        {Math::AngleRangeClamp(100, 30, -170), 160},
        {Math::Mag2DB(0.5f), -6.02f},
        {Math::Mag2DB(0), -96},
        {Math::Mag2DB(100), 20},
        {Math::ThresouldCutoffValue(-0.6f, 0.2f), -0.5f},
        {Math::ThresouldCutoffValue(-0.1f, 0.2f), 0},
        {Math::ToZero(-0.3f, 0.5f), 0},
        {Math::SmoothGt(5, 2, 1), 2},
        {Math::Mod(-1, 3), 2},
        {Math::SlelectMajour(2, -2), 2},
        {Math::GetMajor(2, -2), -2},
        {Math::GetDistanceSQ({0, 3, 9}, {{}, {0, 0, 2}}, 5), 25},
    };
    for (int index = 0; const auto& [actual, expected] : kCases) {
        // The row number is printed because the expressions read the same for every row.
        EXPECT_NEAR(actual, expected, 0.01f) << "case " << index;
        ++index;
    }
}

TEST(MathTest, VectorAndRotationRulesHoldAtTheirEdges) {
    // The largest component by size is kept with its sign, and on a tie the later axis wins: z
    // over y here, y over x below.
    EXPECT_EQ(majorVector({2, -3, 3}), (Vector3{0, 0, 3}));
    EXPECT_EQ(majorVector({3, 3, 1}), (Vector3{0, 3, 0}));
    // Mirroring in x keeps the turn about x and reverses those about y and z.
    EXPECT_LT(Angle(MirroredX(Quaternion::Euler(20, 50, 70)), Quaternion::Euler(20, -50, -70)), 0.1f);

    Quaternion turn = Quaternion::Euler(0, 300, 0);
    // The call changes turn in place as well as returning an angle. Only the size of the result is
    // compared; the next line settles the direction.
    EXPECT_EQ(std::abs(Math::LimitAngleRotation(turn, 100, 2)), 100);
    EXPECT_LT(Angle(turn, Quaternion::Euler(0, -100, 0)), 0.1f);

    const WorldTransformCache cache{{}, Quaternion::Euler(0, 90, 0), {2, 1, 1}};
    // The turn takes (0, 0, 1) to (1, 0, 0), and the x scale then doubles it. Scaling first would
    // leave it at 1, since the z scale is 1.
    EXPECT_THAT(cache.TransformPoint({0, 0, 1}), IsNear({2, 0, 0})) << "it scales after turning";
}

TEST(LayerTest, AttacksReachSceneryAndTheOtherTeams) {
    using enum eTEAM_ID;
    // Both masks share bits 0 and 8. P0 adds bits 13 to 16 and P1 adds bits 9 to 12, so the
    // undefined team, with 9 to 16, reaches both sides.
    EXPECT_EQ(LayerGameUtil::GetAttackLayerMask(P0), 0x1E101);
    EXPECT_EQ(LayerGameUtil::GetAttackLayerMask(P1), 0x1F01);
    EXPECT_EQ(LayerGameUtil::GetAttackLayerMask(UNDEF), 0x1FF01);
    EXPECT_EQ(LayerUtil::GadgetMask, 0x19800);
    // A number past 31 counts from 32 again, so 48 has the team of layer 16.
    EXPECT_EQ(LayerUtil::GetTeam(32 + 16), P1);
    EXPECT_EQ(LayerUtil::GetTeam(19), UNDEF);
}

using TimedMathTest = EngineTest;

TEST_F(TimedMathTest, AThrowAtTheComputedAngleLandsOnItsMark) {
    Physics::SetGravity({0, -9.81f, 0});
    float angle = -1;
    // At speed 5 a throw carries about 25 / 9.81 = 2.5 units, so 10 is out of reach and the angle
    // keeps its old value.
    EXPECT_FALSE(Math::CalcThrowAngle(angle, 5, 10, 0, 1));
    EXPECT_EQ(angle, -1);

    ASSERT_TRUE(Math::CalcThrowAngle(angle, 20, 10, 3, 2));
    const float seconds = 10 / (20 * std::cos(Math::Ang2Rad(angle)));
    // The last argument multiplies gravity: half of 2 * 9.81 is the 9.81 in this fall.
    EXPECT_NEAR(20 * std::sin(Math::Ang2Rad(angle)) * seconds - 9.81f * Square(seconds), 3, 0.01f);
    // Two angles reach the mark, and the flatter one is wanted.
    EXPECT_LT(angle, 45);
}

TEST_F(TimedMathTest, TimersFollowTheirClocks) {
    Time::SetScale(0.5f);
    float ratio = 0;
    const RatioTimer timer(2, [&ratio](float reported) { ratio = reported; });
    FloatTimeLerper lerper;
    lerper.RecordTime(0.2f);
    EXPECT_FALSE(lerper.isReady());
    lerper.RecordTime(0.4f);

    RunSeconds(1);
    EXPECT_NEAR(lerper.CalcRatio(), 0.5f, 1e-3f);
    // Exec passes the elapsed share to the callback, 1 of 2 seconds here, and returns whether the
    // timer is still running.
    EXPECT_TRUE(timer.Exec());
    EXPECT_EQ(ratio, 0.5f);
    RunSeconds(1);
    EXPECT_FALSE(timer.Exec());
}

using NoiseTest = EngineTest;

TEST_F(NoiseTest, EveryKindIsContinuousVariedAndRepeatable) {
    using enum Noise::Algorithm;
    for (const Noise::Algorithm algorithm : {Perlin3d, Simplex2d, Simplex3d, Marble3d, Turbulence3d, Wood3d}) {
        // Two generators with the same seed: comparing one with the other at a slightly shifted
        // point checks repeatability and continuity together.
        std::array twins{Noise::Noise(7), Noise::Noise(7)};
        for (Noise::Noise& noise : twins) {
            noise.addChannel({"land", algorithm});
        }
        std::set<float> values;
        for (float along = -40; along < 40; along += 0.05f) {
            // A slanted path crosses the noise cells at changing places instead of following one
            // grid direction.
            const Vector3 point{along, along * 0.7f, -along * 1.3f};
            const float value = twins[0].getNoise(point, "land");
            const float change = value - twins[1].getNoise(point + Vector3{0.001f, 0, 0}, "land");
            // The rings of wood wrap around.
            ASSERT_LT(std::abs(algorithm == Wood3d ? std::remainder(change, 1.0f) : change), 0.1f) << ToInt(algorithm);
            values.insert(value);
        }
        // A constant field would pass the continuity check, so the values must also spread.
        EXPECT_GT(*values.rbegin() - *values.begin(), 0.4f) << ToInt(algorithm);
    }
}

TEST_F(NoiseTest, ASharpChannelHasTwoValuesAndAnUnknownOneIsReported) {
    Noise::Noise noise(1);
    noise.addChannel(
        Noise::Channel("rock", Noise::Algorithm::Perlin3d, 3, Noise::NoiseStyle::Linear, 0, 4, Noise::Edge::Sharp)
            .setFractal(3, 2, 0.5f));
    std::set<float> values;
    for (float x = 0; x < 50; ++x) {
        values.insert(noise.getNoise({x, 1, 2}, "rock"));
    }
    // The set drops repeats, so equality means that both ends of the range occur and nothing
    // between them does.
    EXPECT_THAT(values, testing::ElementsAre(0, 4));
    EXPECT_EQ(noise.getNoise({}, "sea"), 0);
    EXPECT_EQ(TakeErrors().size(), 1);
}

}  // namespace

}  // namespace zentrox
