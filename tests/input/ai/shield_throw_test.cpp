#include "engine/assets/bundles.h"
#include "engine/scene/object_builder.h"
#include "gadgets/battle_gadget_manager.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "gadgets/gadget.h"
#include "tests/input/ai/computer_fixture.h"

namespace zentrox {
namespace {

class ShieldThrowTest : public ComputerTest {
protected:
    /// Whether a computer of that level, walking up to its enemy, hurls its shield at it.
    bool HurlsShield(int level) {
        Make<BattleGadgetManager>();
        EnterComputer(AI_FLAGS::PickingUpMyWeapon, level);
        const Fighter enemy = EnterEnemy({0, 0, 25});
        RunFrames(2);

        const auto& row = *GadgetDictionary::Instance()->GetGadgetInfo(eGadgetType::Shield);
        const Ref<SceneObject> original = LoadTemplate(Bundles::IdOf(row.assetBundleName(), row.assetName()));
        const auto shield =
            Instantiate(original, self.arms->GetArmBodyPosWorld(0), Quaternion::identity)->GetComponent<Gadget>();
        self.arms->Equip(shield, 0, false);

        return PlayUntil([&] { return shield->isThrowing(); }, 10) &&
               Angle(shield->purgedRigidBody()->velocity(), enemy.position() - shield->position()) < 30;
    }
};

TEST_F(ShieldThrowTest, ASkilledComputerHurlsItsShieldAtTheEnemy) { EXPECT_TRUE(HurlsShield(5)); }

TEST_F(ShieldThrowTest, ALesserOneKeepsIt) { EXPECT_FALSE(HurlsShield(4)); }

}  // namespace
}  // namespace zentrox
