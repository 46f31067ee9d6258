/*
 * Covers the reuse of objects at three levels: whole scene objects through PoolManager, rows of a
 * list through ObjectArray and plain values through SimplePool. Scene objects go through static
 * pop and push calls that find the live manager themselves, and the tests follow a clone by its
 * identity to tell reuse from a new instance. Destruction and prepared clones take effect on a
 * later frame, so frames have to run before those checks.
 */
#include "framework/pools/object_array.h"
#include "framework/pools/pool_manager.h"
#include "framework/pools/simple_pool.h"
#include "framework/util/activators.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using testing::ElementsAre;

class PoolTest : public EngineTest {
protected:
    // A limit of 0 means no limit. The fixed position lets a test see that a reused clone is
    // placed anew.
    Ref<SceneObject> Pop(int poplimit = 0, int pushlimit = 0) {
        return PoolManager::PopInstance(spark, {1, 2, 3}, {}, nullptr, {}, poplimit, pushlimit);
    }

    // Needs the live manager and a pool for spark, so call it after a pop or a prepare.
    Pool& pool() { return *manager->GetPool(*spark); }

    Ref<PoolManager> manager = Make<PoolManager>();
    Ref<SceneObject> spark = Make<ActivatorCount>("Spark")->object();
};

TEST_F(PoolTest, ACloneComesBackAsNewAndBringsItsPooledChildren) {
    const Ref<SceneObject> first = Pop();
    // Popped under the first clone, so it has to return to the pool when its parent does.
    const Ref<SceneObject> child = PoolManager::PopInstance(spark, first->transform());
    // Leaves the clone altered, to show that the next pop restores its scale and position.
    first->transform().SetLocalScale({5, 5, 5});
    first->transform().SetPosition({});
    EXPECT_TRUE(PoolManager::PushInstance(first, 0.5f));
    RunSeconds(0.4f);
    EXPECT_TRUE(first->activeSelf());
    RunSeconds(0.2f);
    // The delayed return has already happened by now; the count of 2 is the clone and its child.
    PoolManager::PushInstance(first);
    EXPECT_EQ(pool().pooledCount(), 2) << "a second return counts for nothing";

    EXPECT_EQ(Pop(), child);
    const Ref<SceneObject> again = Pop();
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->transform().localScale(), Vector3::one);
    EXPECT_THAT(again->transform().position(), IsNear({1, 2, 3}));
}

TEST_F(PoolTest, AtItsLimitItRecyclesTheOldestLiveClone) {
    const std::array clones{Pop(3), Pop(3), Pop(3)};
    // Recycling makes clone 0 the youngest, so the order of age is now 1, 2, 0. With clone 1
    // destroyed, the next one due is 2, and then 0 again.
    EXPECT_EQ(Pop(3), clones[0]);
    DestroyNow(clones[1]);
    EXPECT_EQ(Pop(3), clones[2]);
    EXPECT_EQ(PoolManager::PopInstanceC(spark->GetComponent<ActivatorCount>(), {}, {})->object().instanceId(),
              clones[0]->instanceId());

    DestroyNow(clones[0]);
    DestroyNow(clones[2]);
    // The limit counts the clones made, even those destroyed from outside, so three are used up
    // and none is left to recycle.
    EXPECT_FALSE(Pop(3));
    EXPECT_TRUE(Pop());
}

TEST_F(PoolTest, SurplusClonesAndStrangersAreDestroyed) {
    const std::array clones{Pop(0, 1), Pop(0, 1)};
    // A name like a clone's does not make an object part of the pool.
    const Ref<SceneObject> stranger = SceneObject::Create("Spark#abc");
    PoolManager::PushInstance(clones[0]);
    PoolManager::PushInstance(clones[1]);
    EXPECT_FALSE(PoolManager::PushInstance(stranger));
    RunFrames(1);
    EXPECT_TRUE(clones[0]);
    EXPECT_FALSE(clones[1] || stranger);
    // A surplus clone destroyed on its return is taken off the count again: two were made, one
    // remains.
    EXPECT_EQ(pool().instantiateCount(), 1);

    DestroyNow(manager);
    const Ref<SceneObject> unpooled = Pop();
    // Without a manager a pop still gives a working clone, and the push destroys it by the next
    // frame in spite of the delay of one second.
    EXPECT_FALSE(PoolManager::PushInstance(unpooled, 1));
    RunFrames(1);
    EXPECT_FALSE(unpooled);
}

TEST_F(PoolTest, PreparedClonesLastUntilTheLastReferenceGoes) {
    PoolManager::PrepareInfnot(spark, 4);
    // The second call adds a reference but no clones: 4 are prepared, and one pop leaves the 3
    // seen below.
    PoolManager::PrepareInfnot(spark, 9);
    EXPECT_EQ(pool().pooledCount(), 0);
    RunFrames(1);
    const Ref<SceneObject> inUse = Pop();
    PoolManager::UnPrepare(spark);
    EXPECT_EQ(pool().pooledCount(), 3);

    PoolManager::UnPrepare(spark);
    RunFrames(1);
    EXPECT_EQ(pool().pooledCount(), 0);
    // Dropping the last reference clears the waiting clones, not one that is in use.
    EXPECT_TRUE(inUse);
}

TEST_F(PoolTest, AnObjectArrayReusesItsHiddenRows) {
    ObjectArray<ActivatorCount> rows(spark->GetComponent<ActivatorCount>());
    rows.SetActiveCount(3);
    rows.SetActiveCount(1);
    // The template is hidden too, since only its copies serve as rows.
    EXPECT_FALSE(spark->activeSelf());
    EXPECT_EQ(rows.Add(), rows[1]);
    EXPECT_EQ(std::pair(rows.ActiveCount(), rows.Count()), std::pair(2, 3));
}

TEST(SimplePoolTest, FreedItemsAreUsedAgain) {
    SimplePool<int> pool;
    int made = 0;
    const auto make = [&made] { return ++made; };
    pool.Emit(make);
    pool.Emit(make);

    std::vector<int> freed;
    pool.Update([](int item) { return item != 1; }, [&freed](int item) { freed.push_back(item); });
    EXPECT_THAT(freed, ElementsAre(1));
    // Item 1 comes back without a call to make, which the 3 on the next line proves: the counter
    // had stopped at 2.
    EXPECT_EQ(pool.Emit(make), 1);
    EXPECT_EQ(pool.Emit(make), 3);
}

}  // namespace

}  // namespace zentrox
