#include "engine/scene/object_builder.h"
#include "gadgets/battle_gadget_manager.h"
#include "gadgets/gadget.h"
#include "gadgets/skills/skill_interface.h"
#include "tests/input/ai/computer_fixture.h"

namespace zentrox {
namespace {

/// Takes over the arm that holds it, as one that must be aimed does.
class AimedGadget : public Gadget {
public:
    // True tells the caller that the gadget has dealt with the arm's movement, although the
    // velocity is left as it came. The arm therefore stays unready to punch for as long as it
    // holds this.
    bool ModifyAiArmVelocity(Vector3& /*input*/, int /*right*/, Vector3 /*ratio*/, eARMSTATE /*state*/) override {
        return true;
    }
};

REGISTER_COMPONENT(AimedGadget);

/// Would have its creature punch all the time.
class FlurrySkill : public Component, public ISkill {
public:
    eSkills skillType() const override { return _type; }
    void SetSkillType(eSkills type) override { _type = type; }

    // Sets the answer to true for both arms and returns true to say that it gave one. Punches in a
    // test without an enemy can thus come only from this skill.
    bool AiIsPunching(bool& punching, int /*right*/) override {
        punching = true;
        return true;
    }

private:
    eSkills _type = eSkills::None;
};

REGISTER_COMPONENT(FlurrySkill);

class ComputerEquipmentTest : public ComputerTest {
protected:
    // The manager is made before any gadget is dropped, and anew for each test.
    void SetUp() override {
        ComputerTest::SetUp();
        Make<BattleGadgetManager>();
    }

    // Lifts the gadget one unit above the given point and lays it on its side, a quarter turn
    // about z. A sword dropped at y 12 starts at y 13.
    static Ref<Gadget> Drop(const std::string& kind, Vector3 position) {
        const Ref<SceneObject> original = LoadTemplate("gadgets/kinds/" + kind + "/held");
        return Instantiate(original, position + Vector3::up, Quaternion::Euler(0, 0, 90))->GetComponent<Gadget>();
    }
};

TEST_F(ComputerEquipmentTest, FetchesAWeaponAndThenFightsWithIt) {
    EnterComputer(AI_FLAGS::PickingUp);
    const Fighter enemy = EnterEnemy({0, 0, 30});
    const Ref<Gadget> sword = Drop("sword", {-14, 0, -6});

    // The sword lies behind the computer and to its left, away from the enemy at z 30, so it is
    // not picked up merely on the way to the fight.
    ASSERT_TRUE(PlayUntil([&] { return sword->isEquiped(); }, 20));
    EXPECT_TRUE(PlayUntilHurt(enemy, 30));
    EXPECT_EQ(ai->State(), VoskAi::eSTATE::NORMAL);
}

TEST_F(ComputerEquipmentTest, GivesUpOnAWeaponThatItCannotReach) {
    // Also one that would go back for a weapon of its own, and has none; and one whose own weapon lies out of reach.
    struct Case {
        AI_FLAGS flags;
        bool isOwn;
    };
    for (const auto [flags, isOwn] :
         {Case{AI_FLAGS::PickingUp, false}, Case{AI_FLAGS::PickingUp | AI_FLAGS::PickingUpMyWeapon, false},
          Case{AI_FLAGS::PickingUpMyWeapon, true}, Case{AI_FLAGS::PickingUp | AI_FLAGS::PickingUpMyWeapon, true}}) {
        SCOPED_TRACE(Format("flags {0}{1}", static_cast<int>(flags), isOwn ? ", its own weapon" : ""));
        // The ledge is centred at y 6 and 12 high, so its top is at y 12, where the sword is
        // dropped.
        const Ref<SceneObject> ledge = AddScenery("Ground", {-12, 6, 0}, {8, 12, 8});
        EnterComputer(flags);
        const Fighter enemy = EnterEnemy({0, 0, 30});
        const Ref<Gadget> sword = Drop("sword", {-11, 12, 0});
        if (isOwn) {
            // Tells only the computer's mind that the sword was equipped. No arm holds it, so it
            // counts as a weapon of its own that was lost.
            ai->OnEquip(sword, 0);
        }

        // After 15 seconds it must still be trying. Only then does the hit on the enemy show that
        // it gave up, and the next 5 seconds that it doesn't start over.
        Play(15);
        EXPECT_EQ(ai->State(), VoskAi::eSTATE::PICKUP);
        EXPECT_TRUE(PlayUntilHurt(enemy, 30));
        EXPECT_FALSE(PlayUntil([&] { return ai->State() == VoskAi::eSTATE::PICKUP; }, 5));

        // All four cases run in one scene. Anything left standing would be a second target, weapon
        // or ledge for the next case.
        DestroyNow(ledge);
        DestroyNow(self.body->object());
        DestroyNow(enemy.body->object());
        if (sword) {
            DestroyNow(sword->object());
        }
    }
}

TEST_F(ComputerEquipmentTest, WantsOnlyItsOwnWeaponBackWhileThatExists) {
    EnterComputer(AI_FLAGS::PickingUpMyWeapon | AI_FLAGS::PickingUp);
    const Ref<Gadget> own = Drop("sword", {60, 0, 0});
    const Ref<Gadget> nearer = Drop("bat", {-40, 0, 0});
    Play(2);

    // Its own sword lies 60 away and the bat only 40, so a choice by distance alone would give the
    // bat.
    ai->OnEquip(own, 0);
    EXPECT_EQ(ai->PuickupTarget(0, kMaxFloat, false), own);
    EXPECT_FALSE(ai->IsPickingUp(0, eGadgetType::Bat));

    Destroy(own->object());
    // Destroy is not immediate as DestroyNow is, so a moment passes before the computer is asked
    // again.
    Play(0.1f);
    EXPECT_EQ(ai->PuickupTarget(0, kMaxFloat, false), nearer);
    EXPECT_TRUE(ai->IsPickingUp(0, eGadgetType::Bat));
}

TEST_F(ComputerEquipmentTest, AnArmThatAGadgetSteeredPunchesAgainOnceItIsEmpty) {
    EnterComputer();
    Play(2);
    const Ref<Gadget> gadget =
        Spawn(R"({"components": {"AimedGadget": {}}, "children": {"Model": {}}})")->GetComponent<Gadget>();
    ASSERT_TRUE(self.arms->Equip(gadget, 0, false));
    Play(0.5f);
    ASSERT_FALSE(ai->ReadyToPunch(0));

    self.arms->Purge(0, false, false);
    // The enemy enters only after the arm is emptied, so the punch that follows can't date from
    // before.
    EnterEnemy({0, 0, 9});
    EXPECT_TRUE(PlayUntil([&] { return self.arms->IsPunchingState(0); }, 30));
}

TEST_F(ComputerEquipmentTest, ChoosesTheSkillThatItUsesBestAndLetsItRestOutsideHyperMode) {
    using enum eSkills;
    const std::pair<std::vector<eSkills>, eSkills> cases[] = {
        {{ENCHANT, HAMEHA}, HAMEHA}, {{COPTER, KAIOH}, KAIOH},  // spinning needs something to swing
        {{COPTER}, COPTER},          {{KAIOH, DAMA, HYPER}, HYPER}, {{HYPER}, HYPER},
    };
    EnterComputer();
    for (const auto& [kinds, chosen] : cases) {
        VoskAi::Skills skills;
        for (const eSkills kind : kinds) {
            skills[kind] = Make<FlurrySkill>();
        }
        // The chosen kind must be among those listed, since the lookup by kind below has to find
        // the same component that was handed over.
        ai->SetSkills(skills);
        EXPECT_EQ(ai->activeSkill(), skills[chosen]);
    }
    // The last case leaves the computer with a HYPER skill that asks for punches at every call. No
    // punch within a second shows that the skill isn't consulted while the creature is out of
    // hyper mode.
    EXPECT_FALSE(PlayUntil([&] { return self.arms->IsAnyArmPunching(); }, 1));
}

}  // namespace
}  // namespace zentrox
