/*
 * Checks that an agent steers round obstacles, refuses places off the navigation mesh, and comes
 * as near as it can to a goal on an island. The agent supplies a velocity and the test moves the
 * position itself.
 */
#include "engine/navigation/navigation_agent.h"

#include "engine/scene/scenes.h"
#include "tests/engine/physics/rigs.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using namespace rigs;
using NavigationAgentTest = EngineTest;

TEST_F(NavigationAgentTest, SteeringByTheAgentLeadsRoundAWall) {
    MakeFloor(100);
    // The wall runs from x = -35 to 15, so the straight line to the goal is blocked and the
    // shorter way is round the right end.
    const Ref<Collider> wall = MakeScenery({-10, 4, 0}, {50, 8, 2});
    const Ref<NavigationAgent> agent = Make<NavigationAgent>();
    const Vector3 goal{0, 2, 20};

    Vector3 position{0, 2, -20};
    for (int step = 0; step < 200 && Distance(position, goal) > 1; ++step) {
        // The agent is placed anew in each step because the test, not the agent, does the moving.
        ASSERT_TRUE(agent->PlaceAt(position));
        ASSERT_TRUE(agent->SetDestination(goal));
        position += agent->desiredVelocity() * 0.1f;
        ASSERT_GT(Distance(wall->bounds().ClosestPoint(position), position), 1);
    }
    EXPECT_THAT(position, IsNear(goal, 1));
}

TEST_F(NavigationAgentTest, PlacesOffTheMeshAreRefusedAndIslandsApproached) {
    EXPECT_FALSE(Make<NavigationAgent>()->PlaceAt({})) << "no scenery";
    DestroyNow(Scenes::FindAll<NavigationAgent>().front()->object());

    MakeMeshFloor(4, 10);
    MakeScenery({50, -1, 0}, {20, 2, 20});
    const Ref<NavigationAgent> agent = Make<NavigationAgent>();
    EXPECT_FALSE(agent->PlaceAt({0, 0, 90}));
    // The failed placement leaves the agent off the mesh, so it has nowhere to start from.
    EXPECT_FALSE(agent->SetDestination({}));

    ASSERT_TRUE(agent->PlaceAt({}));
    EXPECT_FALSE(agent->SetDestination({0, 0, 90}));
    // The island starts at x = 40 and nothing leads there, so the path is accepted but ends near
    // the edge of the first floor.
    ASSERT_TRUE(agent->SetDestination({50, 0, 0}));
    EXPECT_THAT(agent->corners().back(), IsNear({17.5f, 0, 0}, 1.5f));
}

}  // namespace
}  // namespace zentrox
