/*
 * Makes gadgets from their catalogue rows, puts them on the stage or in a claw, and works
 * creatures by setting their input and playing time. Lay and Give both build on MakeGadget.
 * SetUpSkills has to come before EnterHyperMode, which asserts the component that the skills
 * bring.
 */
#include "tests/gadgets/gadget_fixture.h"

#include "engine/assets/bundles.h"
#include "engine/physics/collider.h"
#include "engine/scene/object_builder.h"
#include "framework/match/player_info.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "gadgets/skills/skill_dictionary.h"

namespace zentrox {

void GadgetTest::SetUp() {
    CreatureTest::SetUp();
    Make<BattleGadgetManager>();
}

Ref<Gadget> GadgetTest::MakeGadget(eGadgetType type, Vector3 position) {
    // The type needs a row in the catalogue, as the result is dereferenced at once.
    const GadgetDictionary::GadgetInfo& row = *GadgetDictionary::Instance()->GetGadgetInfo(type);
    const Ref<SceneObject> original = LoadTemplate(Bundles::IdOf(row.assetBundleName(), row.assetName()));
    return Instantiate(original, position, Quaternion::identity)->GetComponent<Gadget>();
}

Ref<Gadget> GadgetTest::Lay(eGadgetType type, Vector3 position) {
    const Ref<Gadget> gadget = MakeGadget(type, position);
    gadget->OnPurge(false);
    gadget->SetKinematic(true);
    gadget->ClearPurgedTime();
    return gadget;
}

Ref<Gadget> GadgetTest::Give(const Fighter& fighter, eGadgetType type, int right) {
    // Made at the claw that takes it, so the grip starts with little gap to close.
    const Ref<Gadget> gadget = MakeGadget(type, fighter.arms->GetArmBodyPosWorld(right));
    fighter.arms->Equip(gadget, right, false);
    return gadget;
}

void GadgetTest::Punch(const Fighter& fighter, int right) {
    fighter.input->arms[right].punches = true;
    Play(1);
    fighter.input->arms[right].punches = false;
}

void GadgetTest::Throw(const Fighter& fighter, Vector3 direction, int right) {
    const Ref<Gadget> gadget = fighter.arms->GetGadget(right);
    // Gives a speed of 1; the direction is set apart from it. Both come before Purge, which lets
    // go.
    gadget->equipRigidbody()->SetVelocity(Vector3::forward);
    gadget->SetPurgedVelocityDirection(direction);
    fighter.arms->Purge(right, true, false);
}

Ref<HyperMode> GadgetTest::SetUpSkills(const Fighter& fighter, eSkillFlags skills, float hyperModeMultiply) {
    PlayerInfo slot;
    slot.SetSkillFlags(skills);
    slot.hyperModeMultiply = hyperModeMultiply;
    fighter.body->StartRoutine(SkillDictionary::Instance()->SetupSkills(fighter.body->object(), skills, slot));
    // The skills are set up by a routine, which needs frames to run before the component can be
    // found.
    Play(1);
    return fighter.body->GetComponent<HyperMode>();
}

void GadgetTest::EnterHyperMode(const Fighter& fighter, bool keepPressing) {
    const Ref<HyperMode> hyper = fighter.body->GetComponent<HyperMode>();
    ASSERT_TRUE(hyper);
    // One past the need, so it is met whether the limit itself counts or not.
    fighter.body->SetDamageCount(hyper->useDamage() + 1);
    fighter.input->wantsHyper = true;
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(PlayUntil([&] { return hyper->isHyperMode(); }, 1));
    fighter.input->wantsHyper = keepPressing;
}

void GadgetTest::LayOn(Transform& part, const Fighter& fighter) {
    constexpr float kPressedIn = 0.05f;  ///< units

    float top = fighter.position().y;
    for (const Ref<Collider>& shell : fighter.body->colliders()) {
        top = std::max(top, shell->bounds().max.y);
    }
    const Bounds own = part.object().GetComponent<Collider>()->bounds();
    // With a top of 2 and a half height of 0.5, the centre goes to 2.45.
    const Vector3 centre{fighter.position().x, top + own.extents().y - kPressedIn, fighter.position().z};
    // Moves by the difference of centres, since a collider's centre need not be the part's origin.
    part.SetPosition(part.position() + centre - own.center());
}

}  // namespace zentrox
