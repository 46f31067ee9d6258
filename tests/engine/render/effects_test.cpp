/*
 * Drives particle emitters and ribbons through a live engine and checks when they end, how many
 * particles they hold, and where those lie or what a captured picture shows. Effects are mostly
 * spawned from fragments of JSON and stepped by whole frames; where only motion or a starting
 * point counts, Emit and Advance do it without a frame. Expected numbers are plain sums at sixty
 * frames a second.
 */
#include <set>

#include "engine/render/effects/particle_emitter.h"
#include "engine/render/effects/weapon_trail.h"
#include "engine/scene/scenes.h"
#include "tests/engine/render/drawing_fixture.h"

namespace zentrox {
namespace {

class EffectsTest : public DrawingTest {
protected:
    // `fields` is spliced in between the component's braces, so it holds bare members such as
    // "burst": 5 without braces of its own; an empty string leaves the defaults.
    Ref<ParticleEmitter> MakeEmitter(const std::string& fields, Ref<Transform> parent = nullptr) {
        return Spawn(R"({"components": {"ParticleEmitter": {)" + fields + "}}}", parent)
            ->GetComponent<ParticleEmitter>();
    }
};

// The delayed child starts at 0.25 s and its particle lives 0.5 s, so the end comes at 0.75 s,
// about 45 frames, long after the root's own 0.3 s. The looping child does not hold the effect
// open.
TEST_F(EffectsTest, AOneShotEndsWithItsLastChildAtTheSameFrameDrawnOrNot) {
    MakeCamera();
    const Ref<ParticleEmitter> effect = MakeEmitter(R"("duration": 0.1, "burst": 5, "lifetime": 0.2)");
    MakeEmitter(R"("delay": 0.25, "duration": 0, "burst": 1, "lifetime": 0.5)", effect->transform());
    MakeEmitter(R"("loop": true, "rate": 30)", effect->transform());

    const auto framesToEnd = [&](bool draw) {
        effect->Play();
        int frames = 0;
        // The cap turns an effect that never ends into a wrong count instead of a hang.
        for (; effect->isPlaying() && frames < 200; ++frames) {
            engine().RunFrame(draw);
        }
        return frames;
    };
    const int undrawn = framesToEnd(false);
    EXPECT_NEAR(undrawn, 46, 2);
    EXPECT_EQ(framesToEnd(true), undrawn);
}

// A fight that waits for an effect to end must not depend on how many objects the menus before it made.
TEST_F(EffectsTest, AnEmittersChanceFollowsItsSceneAloneAndNotTheObjectsMadeBeforeIt) {
    const auto living = [this](int madeBefore) {
        for (int made = 0; made < madeBefore; ++made) {
            SceneObject::Create("Crowd");
        }
        // Loaded after the crowd and before the emitter, so that two runs differ only in what was
        // made before the scene.
        Scenes::LoadNow("showcase", LoadMode::Single);
        const Ref<ParticleEmitter> emitter = MakeEmitter(R"("burst": 30, "duration": 0, "lifetime": [0.1, 1.5])");
        std::vector<int> counts;
        for (int frame = 0; frame < 90; ++frame) {
            RunFrames(1);
            counts.push_back(emitter->particleCount());
        }
        return counts;
    };
    const std::vector<int> alone = living(0);
    // Without this spread, equal counts below would prove nothing about chance. The parentheses
    // matter: braces would make a set of the two iterators.
    EXPECT_GT(std::set(alone.begin(), alone.end()).size(), 5u) << "the particles die one by one, by chance";
    EXPECT_EQ(living(7), alone);
}

TEST_F(EffectsTest, EmissionFollowsItsRatesAndLimits) {
    // The loop below lasts 120 frames, or 2 s, and a lifetime of 10 s lets nothing die, so the
    // count is all that was emitted. A looping burst fires at 0, 0.9 and 1.8 s: 3 * 7 = 21. Moving
    // from x = 0 to 119 at 0.5 a unit gives 59.5.
    const std::pair<std::string, int> cases[] = {
        {R"("rate": 20, "duration": 1)", 20},
        {R"("rate": 20, "loop": true, "duration": 0.3)", 40},
        {R"("burst": 7, "loop": true, "duration": 0.9)", 21},
        {R"("ratePerDistance": 0.5, "loop": true)", 59},
        {R"("rate": 1000, "maxParticles": 12)", 12},
        {R"("burst": 9, "playOnEnable": false)", 0},
    };
    for (const auto& [fields, expected] : cases) {
        const Ref<ParticleEmitter> emitter = MakeEmitter(R"("lifetime": 10, )" + fields);
        for (int frame = 0; frame < 120; ++frame) {
            emitter->transform().SetPosition(Vector3::right * frame);
            RunFrames(1);
        }
        EXPECT_NEAR(emitter->particleCount(), expected, 1) << fields;
    }
}

TEST_F(EffectsTest, StoppingLetsParticlesLiveAndPausingFreezesThem) {
    const Ref<ParticleEmitter> emitter = MakeEmitter(R"("loop": true, "burst": 3, "rate": 60, "lifetime": 0.5)");
    RunFrames(10);
    emitter->Stop();
    const int living = emitter->particleCount();
    EXPECT_FALSE(emitter->isPlaying());

    Time::SetScale(0);
    RunSeconds(1);
    EXPECT_EQ(emitter->particleCount(), living);

    Time::SetScale(1);
    // Longer than the lifetime of 0.5 s, so even a particle born just before the stop is gone.
    RunSeconds(0.6f);
    EXPECT_EQ(emitter->particleCount(), 0);
}

TEST_F(EffectsTest, APathUnderDragAndGravityMatchesSmallSteps) {
    const Ref<ParticleEmitter> emitter =
        MakeEmitter(R"("shape": "Cone", "angle": 0, "speed": 8, "drag": 2, "gravity": 5)");
    emitter->Emit(1);
    emitter->Advance(0.8f);

    Vector3 position;
    Vector3 velocity{0, 0, 8};
    // 8000 steps of 1e-4 s cover the same 0.8 s as the single Advance. Drag leaves a forward speed
    // of 8 * e^-1.6, about 1.6.
    for (int step = 0; step < 8000; ++step) {
        velocity += (Vector3::down * 5 - velocity * 2) * 1e-4f;
        position += velocity * 1e-4f;
    }
    EXPECT_THAT(emitter->States().at(0).position, IsNear(position, 0.01f));
    EXPECT_THAT(emitter->States().at(0).velocity, IsNear(velocity, 0.01f));
}

TEST_F(EffectsTest, ParticlesStartOnASourceMeshAndFollowOnlyInLocalSpace) {
    const Ref<MeshRenderer> source = MakeBox({10, 0, 0}, Color::white, 0.1f);
    for (const bool local : {false, true}) {
        const Ref<ParticleEmitter> emitter = MakeEmitter(local ? R"("localSpace": true)" : "");
        emitter->transform().SetEulerAngles({0, 70, 0});
        emitter->transform().SetLocalScale(Vector3::one * 3);
        emitter->SetSourceMesh(source);
        emitter->Emit(1);
        // The move must follow Emit: a particle in world space stays at height 0, one in local
        // space is carried up to 5.
        emitter->transform().SetPosition({0, 5, 0});

        EXPECT_THAT(emitter->States().at(0).position, IsNear({10, local ? 5.0f : 0, 0}, 0.1f));
        EXPECT_FLOAT_EQ(emitter->States().at(0).size, 3);
    }
}

TEST_F(EffectsTest, AParticleMayBeKeptToAShareOfTheViewsHeight) {
    MakeCamera();
    for (const float share : {0.0f, 0.25f}) {
        const Ref<ParticleEmitter> burst =
            MakeEmitter(Format(R"("burst": 1, "lifetime": 5, "size": 40, "maxViewShare": {0})", share));
        RunFrames(2);
        const Picture picture = Graphics::Capture();
        EXPECT_GT(At(picture, 0.5f, 0.5f).g, 150) << share;
        // A share of 0 sets no limit. At 0.25 the particle spans about 0.375 to 0.625 of the
        // height, so 0.9 stays dark.
        EXPECT_EQ(At(picture, 0.5f, 0.9f).g > 150, share == 0) << share;
        DestroyNow(burst->object());
    }
}

TEST_F(EffectsTest, RibbonsShowWhereTheirObjectWent) {
    MakeCamera();
    const std::string ribbons[] = {
        R"("LineRenderer": {"points": [[0, 0, 0], [-9, 0, 0]], "width": 2})",
        R"("WeaponTrail": {"base": [0, -4, 0], "tip": [0, 1, 0], "lifetime": 1})",
    };
    for (const std::string& ribbon : ribbons) {
        const Ref<SceneObject> object = Spawn(R"({"components": {)" + ribbon + "}}");
        // The object ends at x = 2, with the line reaching back to -7 and the trail to where the
        // walk began, since 11 frames are far less than its lifetime of 1 s.
        for (int x = -8; x <= 2; ++x) {
            object->transform().SetPosition(Vector3::right * x);
            RunFrames(1);
        }
        const Picture picture = Graphics::Capture();
        EXPECT_GT(At(picture, 0.5f, 0.5f).g, 150) << ribbon;
        EXPECT_LT(At(picture, 0.8f, 0.5f).g, 30) << ribbon;
        DestroyNow(object);
    }
}

TEST_F(EffectsTest, AWeaponTrailFadesOutOnceUnlessItIsActivatedAgain) {
    const Ref<WeaponTrail> trail = Make<WeaponTrail>();
    trail->FadeOut(0.2f);
    RunFrames(8);
    trail->Activate();
    RunFrames(30);
    EXPECT_TRUE(trail->object().activeSelf());

    trail->FadeOut(0.2f);
    RunFrames(8);
    // A second call must not start the fade afresh: 8 + 6 frames exceed the 12 that 0.2 s takes,
    // while 6 alone would leave the object active.
    trail->FadeOut(0.2f);
    RunFrames(6);
    EXPECT_FALSE(trail->object().activeSelf());

    trail->Activate();
    EXPECT_FALSE(trail->isFading());
    EXPECT_FALSE(trail->bounds()) << "a new swing must not join up with the last";
}

}  // namespace
}  // namespace zentrox
