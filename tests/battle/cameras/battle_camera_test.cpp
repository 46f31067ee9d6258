/*
 * Checks the cameras of a fight on real creatures: what a rig keeps in view, how it reacts to
 * walls, knock-downs, hits and the end of a round, and how several rigs share one screen. A test
 * enters fighters, lets time run and then asks the rig's real camera where it stands or whether a
 * point falls inside its viewport. Rigs get a place on the screen through SetScreenIndex, and the
 * CameraManager spawned in SetUp hands out viewports and HUD canvases by that number.
 */
#include "battle/battle_manager.h"
#include "battle/cameras/battle_camera_world.h"
#include "battle/cameras/billboard.h"
#include "battle/cameras/camera_manager.h"
#include "battle/cameras/manual_camera.h"
#include "creatures/spawning/creature_spawner.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "tests/creatures/creature_fixture.h"

namespace zentrox {
namespace {

class BattleCameraTest : public CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        keepsCameras = true;
        BattleManager::Instance()->SetTimeScaleMode(eTimeScaleMode::Default);
        // The canvas named as the HUD is an inactive child; the split-screen tests check that each
        // player ends up with a HUD of its own.
        Spawn(R"({"components": {"CameraManager": {"_hudCanvas": "Hud"}},
                  "children": {"Hud": {"active": false, "components": {"Canvas": {}}}}})");
    }

    static Ref<BattleCameraWorld> RigOf(const Fighter& fighter) {
        return fighter.body->GetComponentInChildren<BattleCameraWorld>();
    }

    static Vector3 EyeOf(const Fighter& fighter) { return RigOf(fighter)->realCamera()->transform().position(); }

    // A point counts as seen when it lies in front of the camera and inside the unit viewport.
    // Things standing in between are ignored, so a test that cares about them has to cast rays as
    // well.
    static bool Sees(const Fighter& watcher, Vector3 point) {
        const Vector3 seen = RigOf(watcher)->WorldToViewportPoint(point);
        return seen.z > 0 && Rect{0, 0, 1, 1}.Contains({seen.x, seen.y});
    }

    /// Creatures in a row, each with the screen of its own number.
    std::vector<Ref<BattleCameraWorld>> EnterPlayers(int count) {
        std::vector<Ref<BattleCameraWorld>> rigs;
        for (int index = 0; index < count; ++index) {
            rigs.push_back(RigOf(Enter(eCreatureType::Zwi, Vector3::right * (20.0f * static_cast<float>(index)))));
            rigs.back()->SetScreenIndex(index);
        }
        RunFrames(3);
        return rigs;
    }
};

TEST_F(BattleCameraTest, KeepsBothFightersInSightWhenTheTargetIsHighAbove) {
    const Fighter player = Enter(eCreatureType::Zwi);
    // The block is centred at height 9 and 18 tall, so its top is at 18, where the enemy stands.
    AddScenery("Ground", {0, 9, 22}, {14, 18, 14});
    const Fighter enemy = Enter(eCreatureType::Lobster, {0, 18, 20}, 180, eTEAM_ID::P1);
    Play(2);
    // Without a lock the enemy must be out of view, or the check after locking on would prove
    // nothing.
    ASSERT_FALSE(Sees(player, enemy.position()));
    EXPECT_FALSE(RigOf(player)->targetBody());

    player.input->SetLockOn(true);
    Play(3);
    EXPECT_EQ(RigOf(player)->targetBody(), enemy.body);
    EXPECT_TRUE(Sees(player, enemy.position()));
    EXPECT_TRUE(Sees(player, player.position()));
}

/// From behind its own creature, the view looks over the shell on to where the claws meet the opponent's.
TEST_F(BattleCameraTest, SeesTheClinchOverItsOwnShell) {
    for (const eCreatureType kind : AllKinds()) {
        // Deer holds its head out over its claws: no view from behind sees under it.
        if (kind == eCreatureType::Deer) {
            continue;
        }
        SCOPED_TRACE(EnumName(kind));
        const Fighter player = EnterSettled(kind, {}, 0);
        const Fighter enemy = EnterSettled(eCreatureType::Taraba, {0, 0, 5.5f}, 180, eTEAM_ID::P1);
        player.input->SetLockOn(true);
        Play(3);

        // Claws meet about as high as the shells, and a little lower while the creatures lean in.
        const Vector3 eye = EyeOf(player);
        // Halfway between the two positions, taken as the place where the claws meet.
        const Vector3 clinch = (player.position() + enemy.position()) / 2;
        EXPECT_TRUE(Sees(player, clinch));
        // The ray ends at the clinch, and only the watcher's own colliders count as an obstacle;
        // touching the opponent is fine.
        for (const RayHit& hit : Physics::RaycastAll(eye, clinch - eye, (clinch - eye).magnitude())) {
            EXPECT_EQ(std::ranges::count(player.body->colliders(), hit.collider), 0) << "the shell is in the way";
        }
        // Both leave at once, so that the next kind meets an empty field.
        DestroyNow(player.body->object());
        DestroyNow(enemy.body->object());
        RunFrames(1);
    }
}

TEST_F(BattleCameraTest, ARigThatNobodyWatchesStillKnowsItsTarget) {
    const Fighter computer = Enter(eCreatureType::Zwi);
    const Fighter enemy = Enter(eCreatureType::Zwi, {5, 0, 25}, 180, eTEAM_ID::P1);
    RigOf(computer)->SetActive(false);
    computer.input->SetLockOn(true);
    // The enemy keeps walking, so a target position that is no longer updated would show.
    enemy.input->walk = Vector3::right;
    Play(3);
    EXPECT_THAT(RigOf(computer)->targetPosition(), IsNear(enemy.body->lookTarget()->position()));
}

TEST_F(BattleCameraTest, ComesInFrontOfAWallAndGoesBackWhenItIsGone) {
    constexpr float kWallFace = -6;
    const Fighter player = EnterSettled(eCreatureType::Zwi);
    const Fighter enemy = EnterSettled(eCreatureType::Zwi, {0, 0, 9}, 180, eTEAM_ID::P1);
    player.input->SetLockOn(true);
    Play(3);
    const Vector3 atRest = EyeOf(player);
    // The eye has to rest more than 3 behind the coming wall's face, or the wall would not force
    // it to move.
    ASSERT_LT(atRest.z, kWallFace - 3);

    // Centred 5 behind the face and 10 deep, the wall fills z from -16 to -6, with its face
    // exactly at kWallFace.
    const Ref<SceneObject> wall = AddScenery("WalkableWall", {0, 10, kWallFace - 5}, {40, 20, 10});
    Play(2);
    // For a second the eye is checked on each frame, not just at the end: it must stay in front of
    // the wall and move less than 0.03 a frame, so a jitter between two places fails.
    for (int frame = 0; frame < Time::kFramesPerSecond; ++frame) {
        const Vector3 before = EyeOf(player);
        RunFrames(1);
        ASSERT_GT(EyeOf(player).z, kWallFace);
        ASSERT_THAT(EyeOf(player), IsNear(before, 0.03f));
    }
    EXPECT_TRUE(Sees(player, player.position()));
    EXPECT_TRUE(Sees(player, enemy.position()));

    Destroy(wall);
    Play(4);
    EXPECT_THAT(EyeOf(player), IsNear(atRest, 0.5f));
}

TEST_F(BattleCameraTest, StaysUprightThroughAKnockDownAndFindsItsPlaceWhileTheCreatureRecovers) {
    // Far from the origin, so that a pivot which heads there shows.
    const Fighter player = EnterSettled(eCreatureType::Zwi, {100, 0, 100});
    const Transform& arm = *RigOf(player)->transform().Find("Arm");
    // The arm's resting place relative to the rig, to which it must return after the knock-down.
    const Vector3 pivot = arm.localPosition();

    TurnOver(player);
    ASSERT_TRUE(PlayUntil([&] { return player.body->isLoserCounting(); }, 3));
    Play(1);
    // While the creature lies there the arm sits on the body's centre in world space, away from
    // its resting place.
    EXPECT_THAT(arm.position(), IsNear(player.body->centerPos(), 0.2f));
    // An up component of 0.7 allows a tilt of about 45 degrees, though the creature itself is
    // turned over.
    EXPECT_GT(RigOf(player)->realCamera()->transform().up().y, 0.7f);
    EXPECT_TRUE(Sees(player, player.position()));

    player.body->StartRecover(false);
    Play(1.5f);
    // The creature is still recovering here, so the arm has to be back before the recovery ends.
    ASSERT_EQ(player.body->aliveState(), CreatureBody::eAliveState::RECOVERING);
    EXPECT_THAT(arm.localPosition(), IsNear(pivot, 0.05f));
}

TEST_F(BattleCameraTest, TurnsToTheLoserWhenTheRoundIsDecided) {
    const Fighter player = Enter(eCreatureType::Zwi);
    const Fighter enemy = Enter(eCreatureType::Zwi, {40, 0, -30}, 0, eTEAM_ID::P1);
    Play(1);
    ASSERT_FALSE(Sees(player, enemy.position()));

    // The suspension is lifted before the kill, and the check of isFinished below makes sure that
    // the round really ended before the view is judged.
    BattleManager::Instance()->SetMatchSuspended(false);
    enemy.body->Kill();
    RunSeconds(1);
    ASSERT_TRUE(BattleManager::Instance()->isFinished());
    EXPECT_TRUE(Sees(player, enemy.position()));
}

TEST_F(BattleCameraTest, AHitJoltsTheViewAlongItAndWearsOff) {
    const Fighter player = EnterSettled(eCreatureType::Zwi);
    BattleCameraWorld& rig = *RigOf(player);
    // The camera's forward direction as seen from the rotation the rig intends. With no shake left
    // it is exactly Vector3::forward, so x shows the sideways jolt alone.
    const auto jolt = [&] { return rig.realCameraRotation().inverse() * rig.realCamera()->transform().forward(); };

    rig.OnDamage(Vector3::right * 2);
    RunSeconds(CameraShake::SHAKE_TIME / 2);
    // Halfway through the shake the sideways part is the length of the hit, 2, divided by
    // SHAKE_LENGTH.
    EXPECT_NEAR(jolt().x, 2 / CameraShake::SHAKE_LENGTH, 0.015f);
    // Together with the first half this makes one and a half shake times, which is past the end.
    RunSeconds(CameraShake::SHAKE_TIME);
    EXPECT_THAT(jolt(), IsNear(Vector3::forward));
}

TEST_F(BattleCameraTest, TheManualCameraFollowsItsCreature) {
    const Fighter player = EnterSettled(eCreatureType::Zwi, {30, 0, 10});
    const auto manual = Make<ManualCamera>();
    manual->SetRealCamera(Make<Camera>("View", manual->transform()));
    manual->Follow(player.body);
    manual->SetScreenIndex(0);
    Play(2);
    // A manual camera takes a screen in the same way as a rig does, by its screen index.
    EXPECT_EQ(CameraManager::Instance()->GetCamera(0), manual);
    EXPECT_THAT(manual->armPosition(), IsNear(player.body->centerPos(), 0.1f));
}

TEST_F(BattleCameraTest, AForcedLookBlendsTheViewAndEndsByItself) {
    BattleCameraWorld& rig = *RigOf(EnterSettled(eCreatureType::Zwi));
    const Camera& camera = *rig.realCamera();
    const Vector3 sight = camera.transform().forward();
    const float fieldOfView = camera.fieldOfView();

    rig.SetForceLookAt(Quaternion::Look(Vector3::right), 25, 0.5f);
    // No frame runs in between, so the look has to act at once. At 0.5 it goes halfway: 35 lies
    // midway between 45 and 25, and the turn of 90 degrees to the right becomes 45.
    EXPECT_NEAR(camera.fieldOfView(), 35, 0.01f);
    EXPECT_NEAR(Angle(camera.transform().forward(), Vector3::right), 45, 3);

    // Nobody cancels the look; after three seconds the old view has to be back.
    RunSeconds(3);
    EXPECT_NEAR(camera.fieldOfView(), fieldOfView, 0.5f);
    EXPECT_THAT(camera.transform().forward(), IsNear(sight, 0.02f));
}

TEST_F(BattleCameraTest, BillboardsTurnToTheFirstPlayersRig) {
    const auto away = Spawn(R"({"position": [0, 0, 30], "components": {"Billboard": {}}})");
    const auto facing = Spawn(R"({"position": [0, 0, 30], "components": {"Billboard": {"_backface": 1}}})");
    // For two frames there is no player's rig to turn to, which the billboards have to bear.
    RunFrames(2);

    const Vector3 rig = EnterPlayers(2)[0]->transform().position();
    const Vector3 toRig = (rig - facing->transform().position()).normalized();
    // With the backface flag the forward axis points to the rig; without it the axis points away
    // from it.
    EXPECT_THAT(facing->transform().forward(), IsNear(toRig, 0.01f));
    EXPECT_THAT(away->transform().forward(), IsNear(-toRig, 0.01f));
}

TEST_F(BattleCameraTest, OnlyAWatchedCreatureGetsTheUnderwaterEffect) {
    const Fighter player = Enter(eCreatureType::Zwi);
    const Fighter computer = Enter(eCreatureType::Zwi, {20, 0, 0});
    RigOf(computer)->SetActive(false);
    // The spawner is disabled and serves only for its onSpawn event, which is raised by hand
    // below. The bubbles stand at (5, 5, 5), so a copy that kept this offset would miss the
    // camera.
    const auto stage = Spawn(R"({"components": {"CreatureSpawner": {"enabled": false},
                                                "UnderWaterSetup": {"_underwaterObject": "Bubbles"}},
        "children": {"Bubbles": {"active": false, "position": [5, 5, 5], "components": {"Billboard": {}}}}})");
    RunFrames(2);

    for (const Fighter& fighter : {player, computer}) {
        stage->GetComponent<CreatureSpawner>()->onSpawn.Raise(fighter.body->object());
    }
    const auto bubbles = player.body->GetComponentInChildren<Billboard>();
    ASSERT_TRUE(bubbles);
    EXPECT_THAT(bubbles->transform().position(), IsNear(EyeOf(player)));
    EXPECT_FALSE(computer.body->GetComponentInChildren<Billboard>());
}

struct Layout {
    std::vector<Rect> viewports;
    float hudScale;  ///< against that of a whole screen
};

class SplitScreenTest : public BattleCameraTest, public testing::WithParamInterface<Layout> {};

TEST_P(SplitScreenTest, GivesEachPlayerAViewportAndAHud) {
    // A fresh canvas on the whole screen gives the scale that each layout's hudScale multiplies.
    const float wholeScreenScale = Make<Canvas>()->scaleFactor();
    const auto& [viewports, hudScale] = GetParam();
    const auto rigs = EnterPlayers(static_cast<int>(viewports.size()));
    // One more creature without a screen index, which must take no viewport.
    Enter(eCreatureType::Zwi, {0, 0, 40});
    RunFrames(3);

    ASSERT_EQ(CameraManager::Instance()->camerasCount(), std::ssize(viewports));
    for (int index = 0; index < std::ssize(viewports); ++index) {
        const Canvas& hud = *CameraManager::Instance()->GetCameraSet(index)->hudCanvas;
        EXPECT_EQ(rigs[index]->realCamera()->viewport(), viewports[index]);
        EXPECT_EQ(hud.camera(), rigs[index]->realCamera());
        EXPECT_FLOAT_EQ(hud.scaleFactor(), hudScale * wholeScreenScale);
    }
}

// The rectangles are x, y, width and height in fractions of the screen, with y counted from the
// bottom.
constexpr Rect kTopLeft{0, 0.5f, 0.5f, 0.5f};
constexpr Rect kTopRight{0.5f, 0.5f, 0.5f, 0.5f};
constexpr Rect kBottomLeft{0, 0, 0.5f, 0.5f};
constexpr Rect kBottomRight{0.5f, 0, 0.5f, 0.5f};

// Two players get halves of full width, one above the other, and keep the full HUD scale. From
// three on there are quarters at half scale, and with three the bottom right stays empty. The
// test's name ends in the number of players.
INSTANTIATE_TEST_SUITE_P(Players, SplitScreenTest,
                         testing::Values(Layout{{{0, 0, 1, 1}}, 1}, Layout{{{0, 0.5f, 1, 0.5f}, {0, 0, 1, 0.5f}}, 1},
                                         Layout{{kTopLeft, kTopRight, kBottomLeft}, 0.5f},
                                         Layout{{kTopLeft, kTopRight, kBottomLeft, kBottomRight}, 0.5f}),
                         [](const auto& info) { return std::to_string(info.param.viewports.size()); });

TEST_F(BattleCameraTest, ViewsCanBeSwitchedAndOnlyTheMainHudOutlivesItsCamera) {
    const auto rigs = EnterPlayers(2);
    CameraManager& manager = *CameraManager::Instance();
    manager.SwitchCamera(1);
    RunFrames(1);
    EXPECT_FALSE(rigs[0]->isActive());
    EXPECT_EQ(manager.cameraActiveCount(), 1);

    // Both canvases are fetched before the creatures go, since the manager has no cameras left
    // afterwards.
    const Ref<Canvas> mainHud = manager.GetCameraSet(0)->hudCanvas;
    const Ref<Canvas> secondHud = manager.GetCameraSet(1)->hudCanvas;
    for (const auto& rig : rigs) {
        Destroy(rig->myBody()->object());
    }
    RunFrames(2);
    EXPECT_EQ(manager.camerasCount(), 0);
    // The first HUD still exists and has merely lost its camera, while the Ref to the second tests
    // false because its canvas was destroyed.
    EXPECT_FALSE(mainHud->camera());
    EXPECT_FALSE(secondHud);
}

}  // namespace
}  // namespace zentrox
