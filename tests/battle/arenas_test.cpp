/*
 * Runs the real arena scenes and checks what a round needs from them: spawn points, props,
 * gadgets, music, edges, moving scenery and climbable walls. Open sets up two idle local players,
 * loads a stage and waits for the battle clock, after which a test probes the scene with rays,
 * path searches or a steered creature. Checks that hold for each arena are parameterized by scene
 * name, and those of the edges by a table of places. The rest open the one or two stages that they
 * concern, or read just the catalogue.
 */
#include "battle/battle_manager.h"
#include "battle/stage/center_of_stage.h"
#include "battle/stage/moving_props.h"
#include "battle/stage/stage_dictionary.h"
#include "creatures/bounds/dead_altitude.h"
#include "creatures/entrances/creature_starter.h"
#include "creatures/entrances/dragon.h"
#include "creatures/spawning/creature_spawner.h"
#include "creatures/spawning/creature_spawner_level.h"
#include "engine/animation/spline.h"
#include "engine/audio/audio_source.h"
#include "engine/navigation/navigation_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/texture.h"
#include "framework/match/player_infos.h"
#include "framework/math/vector_extensions.h"
#include "framework/physics/layer_util.h"
#include "gadgets/battle_gadget_manager.h"
#include "gadgets/breakables/breakable.h"
#include "gadgets/disposed_gadget.h"
#include "tests/creatures/creature_fixture.h"

namespace zentrox {
namespace {

/// The clips that the music mixer plays now.
std::vector<std::string> MusicPlaying() {
    std::vector<std::string> ids;
    for (const Ref<AudioSource>& source : Scenes::FindAll<AudioSource>()) {
        // Sources without a clip are passed over before the id is read. Two music tracks sounding
        // at once give two entries, which a test expecting a single one will notice.
        if (source->isPlaying() && source->mixer() == AudioMixer::Music && source->clip()) {
            ids.push_back(source->clip()->id());
        }
    }
    return ids;
}

/// A versus round in a real arena, between two players who do nothing.
class ArenaTest : public CreatureTest {
protected:
    void SetUp() override { Boot(); }

    // The players are set up before the scene is loaded, on opposite teams, so that neither side
    // has won from the start. The assertion at the end leaves only this method when it fails; the
    // calling test goes on.
    void Open(const std::string& stage) {
        PlayerInfos::SetPlayerCount(2, eGameMode::Versus);
        for (const int slot : {0, 1}) {
            PlayerInfo& info = *PlayerInfos::GetPlayerInfo(slot, eGameMode::Versus);
            info.creatureType = eCreatureType::Zwi;
            info.inputType = eInputType::Local;
            info.SetTeamId(slot == 0 ? eTEAM_ID::P0 : eTEAM_ID::P1);
        }
        OpenScene(stage);
        ASSERT_TRUE(RunUntil([] { return BattleManager::Instance()->timeScaleMode() == eTimeScaleMode::Battle; }));
    }
};

// The parameter is the name of the scene. Tests that concern a single stage stay on ArenaTest, so
// that they don't run once for each arena.
class EveryArena : public ArenaTest, public testing::WithParamInterface<std::string> {};

TEST_P(EveryArena, HasSixConnectedSpawnPointsOnSafeGround) {
    Open(GetParam());
    const auto& points = *CreatureSpawner::Instance()->fieldList().Find("_spawnPos")->As<std::vector<Ref<Transform>>>();
    ASSERT_EQ(points.size(), 6u);

    const auto agent = Make<NavigationAgent>();
    RunFrames(1);
    for (const Ref<Transform>& point : points) {
        const Vector3 place = point->position();
        // The ray starts 1 above the point and is 2 long, so ground is found only if it lies no
        // more than 1 below the point.
        const RayHit ground = Physics::Raycast(place + Vector3::up, Vector3::down, 2, Layer::MaskOf(Layer::kStage));
        ASSERT_TRUE(ground);
        EXPECT_EQ(ground.collider->object().tag(), "Ground");
        EXPECT_GT(place.y, DeadAltitude::altitude);
        EXPECT_TRUE(CenterOfStage::Instance()->OnStage(place, nullptr));

        // The agent starts at the point mirrored through the origin, which makes its path cross
        // the arena. A path that stops short of the spawn point has its last corner elsewhere and
        // fails the next check.
        ASSERT_TRUE(agent->PlaceAt(-place) && agent->SetDestination(place));
        EXPECT_THAT(agent->corners().back(), IsNear(place, 1));
    }
}

TEST_P(EveryArena, LeavesItsPropsStandingAndOffersItsGadgets) {
    Open(GetParam());
    const auto props = Scenes::FindAll<Breakable>();
    // The places are noted before the three seconds of play, in the order of `props`, so that the
    // same index later compares a prop with its own starting place.
    std::vector<Vector3> places;
    for (const Ref<Breakable>& prop : props) {
        places.push_back(prop->transform().position());
    }
    Play(3);

    ASSERT_FALSE(props.empty());
    for (size_t index = 0; index < props.size(); ++index) {
        // A reference to a prop that broke in the meantime no longer holds, so this comes before
        // its transform is read.
        ASSERT_TRUE(props[index]);
        EXPECT_THAT(props[index]->transform().position(), IsNear(places[index], 0.1f)) << props[index]->Describe();
    }
    const auto markers = Scenes::FindAll<DisposedGadget>();
    ASSERT_FALSE(markers.empty());
    for (const Ref<DisposedGadget>& marker : markers) {
        // The search is made from 3 behind the marker, looking forward, so that the gadget should
        // lie ahead and well within the reach of 8.
        const Vector3 near = marker->transform().position() + Vector3::back * 3;
        EXPECT_TRUE(BattleGadgetManager::Instance()->GetNearestStage(near, Vector3::forward, 8)) << marker->Describe();
    }
}

TEST_P(EveryArena, PlaysItsOwnMusicAndTheSummitItsBossMusic) {
    Open(GetParam());
    RunSeconds(1);
    // Cutting off the prefix turns "stage_ring" into "ring", and thus into the clip "music/ring".
    // A new arena needs a clip named in the same way, unless it is made an exception like "extra".
    const std::string stage = GetParam().substr(std::string("stage_").size());
    EXPECT_THAT(MusicPlaying(), testing::ElementsAre(stage == "extra" ? "music/boss" : "music/" + stage));
}

INSTANTIATE_TEST_SUITE_P(Arenas, EveryArena,
                         testing::Values("stage_ring", "stage_city", "stage_castle", "stage_beach", "stage_table",
                                         "stage_japan", "stage_market", "stage_extra"),
                         [](const auto& info) { return info.param; });

TEST_F(ArenaTest, EveryEntryOfTheCatalogueHasItsNameAndPicturesAndTheRandomOneIsLast) {
    const StageDictionary& catalogue = *StageDictionary::Instance();
    for (int index = 0; index < catalogue.stageCount(); ++index) {
        const StageDictionary::StageInfo& stage = catalogue.GetStageInfo(index);
        const auto picture = stage.LoadBackGround();
        // The background is asked for through a handle, and a frame passes before its asset is
        // read.
        RunFrames(1);
        EXPECT_TRUE(picture.GetAsset() && stage.thumbnail());
        EXPECT_NE(stage.stageName(), "");
        EXPECT_EQ(stage.isRandom(), index == catalogue.stageCount() - 1);
    }
}

// What the runner is expected to meet. Drop must end in a ring out, WallToClimb in a climb above
// 6, and Barrier in neither before the time limit. WallToClimb also changes the input, as the
// runner then dashes and takes the wall.
enum class Meets { Drop, WallToClimb, Barrier };

/// Where a creature that runs straight ahead from `start` ends up.
struct Edge {
    std::string name;
    std::string stage;
    Vector3 start;
    // In degrees: 0 runs towards positive z, 90 towards positive x.
    float heading;
    Meets meets;
};

class ArenaEdge : public ArenaTest, public testing::WithParamInterface<Edge> {};

TEST_P(ArenaEdge, DropsHoldsOrCarriesACreature) {
    const Edge& edge = GetParam();
    Open(edge.stage);
    const Fighter runner = EnterSettled(eCreatureType::Zwi, edge.start, edge.heading);
    runner.input->walk = Vector3::forward;
    // The dash and the wall grip are held for two steps and then let go, while the walk goes on.
    // For drops and barriers both stay off throughout.
    runner.input->dashes = runner.input->takesWall = edge.meets == Meets::WallToClimb;
    RunSteps(2);
    runner.input->dashes = runner.input->takesWall = false;

    const auto climbs = [&] { return runner.legs->onWallWalk() && runner.position().y > 6; };
    // PlayUntil tells whether the runner died or climbed within the limit of 8. A barrier passes
    // only if that time runs out.
    EXPECT_EQ(PlayUntil([&] { return runner.body->isDead() || climbs(); }, 8), edge.meets != Meets::Barrier);
    EXPECT_EQ(runner.body->isRingOut(), edge.meets == Meets::Drop);
    // Keeps the result tied to the edge under test: a runner that slid along it and fell or
    // climbed far away fails.
    EXPECT_LT(Distance(runner.position(), edge.start), 20);
}

// Some starts differ only in where along a side they stand. CityStreet and CityHouse both run at
// 90 degrees from x = 26, yet z = 0 meets a barrier and z = -15.2 a house front to climb.
INSTANTIATE_TEST_SUITE_P(Arenas, ArenaEdge,
                         testing::Values(Edge{"RingRim", "stage_ring", {0, 0, 24}, 0, Meets::Drop},
                                         Edge{"CityQuay", "stage_city", {0, 0, 27}, 0, Meets::Drop},
                                         Edge{"CityStreet", "stage_city", {26, 0, 0}, 90, Meets::Barrier},
                                         Edge{"CityHouse", "stage_city", {26, 0, -15.2f}, 90, Meets::WallToClimb},
                                         Edge{"CastleArch", "stage_castle", {-24, 0, 6}, 270, Meets::Barrier},
                                         Edge{"CastleWall", "stage_castle", {23.5f, 0, -6}, 90, Meets::WallToClimb},
                                         Edge{"BeachShelf", "stage_beach", {0, 0, 27}, 0, Meets::Drop},
                                         Edge{"BeachDunes", "stage_beach", {-8, 0, -20}, 180, Meets::Barrier},
                                         Edge{"BeachHeadland", "stage_beach", {26, 0, -8}, 90, Meets::WallToClimb},
                                         Edge{"TableSide", "stage_table", {30, 0, 0}, 90, Meets::Drop},
                                         Edge{"TableEnd", "stage_table", {-17, 0, 22}, 0, Meets::Drop},
                                         Edge{"GardenPond", "stage_japan", {6, 0, -24}, 180, Meets::Drop},
                                         Edge{"GardenFence", "stage_japan", {-24, 0, 4}, 270, Meets::Barrier},
                                         Edge{"GardenHouse", "stage_japan", {4, 0, 24}, 0, Meets::WallToClimb},
                                         Edge{"MarketStreet", "stage_market", {6, 0, -24}, 180, Meets::Drop},
                                         Edge{"MarketStalls", "stage_market", {24, 0, 6}, 90, Meets::Barrier},
                                         Edge{"MarketShops", "stage_market", {-6, 0, 24}, 0, Meets::WallToClimb},
                                         Edge{"SummitRim", "stage_extra", {19, 0, 19}, 45, Meets::Drop}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ArenaTest, TheTablesTrainRunsRoundItsTrackOnTheBattleClock) {
    Open("stage_table");
    const auto cars = Scenes::FindAll<TrainMover>();
    ASSERT_EQ(cars.size(), 3u);
    const Ref<SceneObject> engine = cars.front()->object();
    const Vector3 before = engine->transform().position();
    Play(2);
    const Vector3 after = engine->transform().position();
    // The loop is 21 by 14 across its middle, and a lap takes 20 s.
    EXPECT_GT(Distance(before, after), 8);
    // A point on the ellipse with half-axes 21 and 14 gives exactly 1. The tolerance allows for
    // about one unit: a car at x = 20, z = 0 gives 0.907 and still passes.
    EXPECT_NEAR(Square(after.x / 21) + Square(after.z / 14), 1, 0.1f);
    EXPECT_NEAR(Distance(after, cars[1]->transform().position()), 8, 1.5f);
}

TEST_F(ArenaTest, NothingOnTheTableStandsWithinACreaturesWidthOfTheTrain) {
    constexpr float kCarHalfWidth = 2.2f;
    constexpr float kCreatureWidth = 6;
    constexpr int kSamples = 90;

    Open("stage_table");
    const Ref<SplinePath> track = Scenes::Find<SplinePath>();
    ASSERT_TRUE(track);
    // The samples run from 0 to 89/90, because the track is a closed loop and 1 would be its start
    // again. Even the last one looks ahead only to 0.999, so the direction is never taken across
    // the seam.
    for (int sample = 0; sample < kSamples; ++sample) {
        const float t = static_cast<float>(sample) / kSamples;
        const Vector3 here = track->PositionAt(t) + Vector3::up * 2;
        const Vector3 ahead = track->PositionAt(t + 0.01f) - track->PositionAt(t);
        const Vector3 side = Cross(Vector3::up, ahead).normalized();
        for (const Vector3 outward : {side, -side}) {
            // Each ray starts at the flank of a car and goes 6 further out, so the ground must be
            // clear up to 8.2 from the middle of the track. The cars themselves may be hit, and
            // are told apart by their TrainMover.
            for (const RayHit& hit : Physics::RaycastAll(here + outward * kCarHalfWidth, outward, kCreatureWidth,
                                                         Layer::MaskOf(Layer::kStage))) {
                EXPECT_TRUE(hit.collider->GetComponentInParent<TrainMover>())
                    << hit.collider->object().name() << " stands " << Distance(hit.point, here) << " from the track at "
                    << t;
            }
        }
    }
}

TEST_F(ArenaTest, HouseFrontsHoldACameraBackFromTheirRoofsAndAreClimbedOnlyToTheEaves) {
    constexpr float kHalf = 32;  // the fronts stand on the square's edge, in both stages
    constexpr float kEaves = 11;
    constexpr float kAboveAnyCamera = 26;
    constexpr float kInFront = 3;

    struct Front {
        float bearing;
        float across;  ///< the middle of a row of fronts, along its side
    };
    const std::vector<std::pair<std::string, std::vector<Front>>> stages = {
        {"stage_city", {{90, -19.5f}, {90, 19.5f}, {180, -19.5f}, {180, 19.5f}, {270, -19.5f}, {270, 19.5f}}},
        {"stage_market", {{0, -25}, {0, 0}, {0, 25}}},
    };
    for (const auto& [stage, fronts] : stages) {
        Open(stage);
        for (const Front& front : fronts) {
            const Quaternion side = Quaternion::Euler(0, front.bearing, 0);
            // The heights go from 1.5 to 25.5 in steps of 3. The four up to 10.5 lie below the
            // eaves and must be walkable; the five from 13.5 must be solid but not walkable.
            for (float height = 1.5f; height < kAboveAnyCamera; height += 3) {
                // The point is laid out as if the front faced it along z, at 32 - 3 = 29 from the
                // middle, and then turned to the bearing. A front in its place is therefore hit at
                // a distance of 3.
                const Vector3 from = side * Vector3{front.across, height, kHalf - kInFront};
                const RayHit hit =
                    Physics::Raycast(from, side * Vector3::forward, 2 * kInFront, Layer::MaskOf(Layer::kStage));
                const std::string where = stage + ", " + std::to_string(height) + " up the front at " +
                                          std::to_string(front.bearing) + ", " + std::to_string(front.across);
                ASSERT_TRUE(hit) << "nothing at " << where;
                EXPECT_NEAR(hit.distance, kInFront, 0.5f) << where;
                EXPECT_EQ(hit.collider->object().HasTag("WalkableWall"), height < kEaves) << where;
            }
        }
    }
}

TEST_F(ArenaTest, TheSummitsDragonCirclesAndIsTheLevelsSecondEntrance) {
    Open("stage_extra");
    const Ref<Dragon> dragon = Scenes::Find<Dragon>();
    ASSERT_TRUE(dragon);
    const Vector3 before = dragon->joint()->transform().position();
    Play(1);
    // Both positions are flattened and taken as directions from the origin, so height doesn't
    // matter. 60 degrees in one second makes a full circle in six.
    EXPECT_NEAR(Angle(XZVector(before), XZVector(dragon->joint()->transform().position())), 60, 3);

    const auto spawner = Scenes::FindAll<CreatureSpawnerLevel>(true);
    ASSERT_EQ(spawner.size(), 1u);
    const auto& entrances =
        *spawner.front()->fieldList().Find("_starterObjects")->As<std::vector<Ref<CreatureStarter>>>();
    ASSERT_EQ(entrances.size(), 2u);
    // The first place is deliberately checked to be empty: the position in this list counts, and
    // the dragon has to be in the second.
    EXPECT_FALSE(entrances[0]);
    EXPECT_TRUE(entrances[1].As<CreatureStarterDragon>());
}

}  // namespace
}  // namespace zentrox
