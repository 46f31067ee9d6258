/*
 * Checks which of a mace's two grips a hand takes, first by asking for the index at given heights
 * and then by equipping the mace for real. In the second case the grip follows from where the mace
 * stands when it is equipped, so each mace is placed before the claw takes it.
 */
#include "creatures/arms/arm_controller.h"
#include "gadgets/powered/gadget_multi_handle.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

class MultiHandle : public GadgetTest {
protected:
    /// An empty object there, as a hand would be.
    Ref<Transform> HandAt(Vector3 position) {
        const Ref<SceneObject> hand = Spawn("{}");
        hand->transform().SetPosition(position);
        return &hand->transform();
    }
};

TEST_F(MultiHandle, AHandTakesTheNearestGripAndTheLowerOfTwoEquallyNear) {
    const Ref<GadgetMultiHandle> mace = MakeGadget(eGadgetType::MMace).As<GadgetMultiHandle>();
    ASSERT_EQ(mace->handleCount(), 2);
    const float upper = mace->GetHandleLocalPos(1).y;
    ASSERT_GT(upper, 1);
    // The heights lie near and beyond each grip, so the ends of the shaft count as their nearest
    // grip. The last lies exactly halfway, where the lower grip, index 0, wins.
    const struct {
        float y;
        int grip;
    } cases[] = {{0.2f, 0}, {-1, 0}, {upper - 0.3f, 1}, {upper + 3, 1}, {upper / 2, 0}};
    for (const auto& [y, grip] : cases) {
        EXPECT_EQ(mace->CalcHandIndex(*HandAt({0.4f, y, 0})), grip) << "a hand at " << y;
    }
}

TEST_F(MultiHandle, AClawHoldsItByTheGripThatItTook) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const Ref<Transform> hand = fighter.arms->GetHandNode(0, eGadgetCategory::Sword);
    // Placed 2.6 units below the hand, the mace has its upper grip nearest to it, so index 1 is
    // taken.
    const Ref<GadgetMultiHandle> high =
        MakeGadget(eGadgetType::MMace, hand->position() + Vector3{0, -2.6f, 0}).As<GadgetMultiHandle>();
    fighter.arms->Equip(high, 0, false);
    Play(0.5f);
    EXPECT_EQ(high->handleIndex(), 1);
    EXPECT_LT(Distance(high->tipPosition(), hand->position()), 4) << "held short, under the head";
    // The arm has to be empty before it is given the second mace, and the wait lets the first one
    // fall clear of it.
    fighter.arms->Purge(0, false, false);
    Play(1.5f);

    const Ref<GadgetMultiHandle> low = Give(fighter, eGadgetType::MMace).As<GadgetMultiHandle>();
    Play(0.5f);
    EXPECT_EQ(low->handleIndex(), 0);
    EXPECT_GT(Distance(low->tipPosition(), hand->position()), 5) << "held long, by the butt";
}

}  // namespace
}  // namespace zentrox
