/*
 * Reads keywords, colours and vectors back from live materials to check what damage, guards,
 * punches and colour variants do to a creature's look. A creature is entered and driven through
 * its input or its components, and after some frames the material is fetched again through Shell.
 * The last tests do the same for plain scene objects with fade, flash and damage components, and
 * count the references to a shared shifted texture.
 */
#include "creatures/appearance/damage_fx.h"
#include "creatures/appearance/material_flash.h"
#include "creatures/appearance/material_replacer.h"
#include "creatures/appearance/mesh_effects.h"
#include "creatures/appearance/texture_manager.h"
#include "engine/render/picture.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "tests/creatures/creature_fixture.h"

namespace zentrox {
namespace {

// Callers fetch this anew after a colour change, because SetColor can put another material on the
// renderer and an earlier reference would then show the old one.
AssetRef<Material> Shell(const Fighter& fighter) { return fighter.body->GetComponent<Renderer>()->sharedMaterial(); }

class AppearanceTest : public CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        // The time scale is set only after two frames have run, so it overrides whatever they
        // left, and the timed waits in the tests start from normal speed.
        RunFrames(2);
        Time::SetScale(1);
        RunFrames(1);
    }
};

TEST_F(AppearanceTest, EveryKindShowsItsHitsPunchesGuardsAndColourVariants) {
    for (const eCreatureType type : AllKinds()) {
        SCOPED_TRACE(EnumName(type));
        const Fighter fighter = Enter(type);
        const Ref<MaterialReplacer> colors = fighter.body->GetComponent<MaterialReplacer>();
        EXPECT_GE(colors->altColorCount(), 4);
        colors->SetColor(2);
        Play(0.5f);
        const AssetRef<Material> shell = Shell(fighter);
        EXPECT_TRUE(shell->HasKeyword("_HUE_ENABLED"));

        fighter.input->arms[0].guards = true;
        Play(0.6f);
        EXPECT_GT(shell->GetFloat("_emitRadius"), 1);
        EXPECT_EQ(shell->GetColor("_ArmEmission").b, 1);
        // Assigning a whole new arm input also clears the guard flag, so the arm goes from
        // guarding straight to punching. The emission tells the two apart: blue is 1 in a guard,
        // red is 1 in a punch.
        fighter.input->arms[0] = {.punches = true};
        EXPECT_TRUE(PlayUntil([&] { return shell->GetColor("_ArmEmission").r == 1; }, 1));

        fighter.body->GetComponent<DamageFX>()->DealDamage(nullptr, fighter.body->mainRigidbody(), fighter.position(),
                                                           1);
        EXPECT_TRUE(shell->HasKeyword("_DAMAGED"));
        // The next kind enters at the same default spot, so this one has to be gone at once.
        DestroyNow(fighter.body->object());
    }
}

TEST_F(AppearanceTest, AMarkStaysOnTheLimbThatWasHitAndFadesInFiveSeconds) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const Ref<RigidBody> hand = fighter.arms->GetArmPhysics(0)->mainRigidbody();
    fighter.body->GetComponent<DamageFX>()->DealDamage(nullptr, hand, hand->transform().position(), 1);
    // The arm is aimed elsewhere after the hit, so a mark fixed to the place of the blow would now
    // lie away from the hand.
    fighter.input->arms[0].aim = {0, 1};
    RunSeconds(4);

    // The mark is kept in the body's own space, hence the way back through PointToWorld before it
    // is compared with the hand.
    const Vector4 mark = Shell(fighter)->GetVector("_Points");
    EXPECT_THAT(fighter.body->transform().PointToWorld({mark.x, mark.y, mark.z}),
                IsNear(hand->transform().position(), 0.01f));
    EXPECT_TRUE(Shell(fighter)->HasKeyword("_DAMAGED"));
    // Four seconds and two more make six, past the five that a mark lasts.
    RunSeconds(2);
    EXPECT_FALSE(Shell(fighter)->HasKeyword("_DAMAGED"));
}

TEST_F(AppearanceTest, TheFirstVariantRestoresTheAuthoredMaterials) {
    const Fighter fighter = Enter(eCreatureType::Zwi);
    const AssetRef<Material> authored = Shell(fighter);
    MaterialReplacer& colors = *fighter.body->GetComponent<MaterialReplacer>();
    // Variant 1 has to come first: it swaps the material away, so that variant 0 has something to
    // restore.
    for (const int color : {1, 0}) {
        colors.SetColor(color);
        colors.RefleshColor();
        EXPECT_EQ(Shell(fighter) == authored, color == 0);
    }
    // The hue keyword must land on a replacement, since the authored material is what variant 0
    // goes back to.
    EXPECT_FALSE(authored->HasKeyword("_HUE_ENABLED"));
}

TEST_F(AppearanceTest, MeshesFadeInHalfASecondAndFlashAsAsked) {
    const Ref<SceneObject> flame = Spawn(R"({"components": {"MeshRenderer": {"mesh": "testing/showcase/ball"},
        "MeshEffects": {"_meshRederers": ["."]}, "MaterialFlash": {"_renderers": ["."]}}})");
    const AssetRef<Material> material = flame->GetComponent<Renderer>()->material();
    flame->GetComponent<MeshEffects>()->SetActivate(true);
    flame->GetComponent<MaterialFlash>()->flashRatio = 0.25f;
    RunFrames(14);
    EXPECT_NEAR(material->color().a, 0.5f, 1e-3);
    EXPECT_EQ(material->GetColor("_EmissionColor").r, 0.25f);

    flame->GetComponent<MeshEffects>()->SetActivate(false);
    // The fade in was stopped at about a half, so slightly more frames than it took are enough to
    // reach 0. The exact comparison also needs alpha to stop at 0 and not pass below it.
    RunFrames(16);
    EXPECT_EQ(material->color().a, 0);
}

TEST_F(AppearanceTest, AMarkOnAStretchedMeshLandsWhereItsShaderLooks) {
    const Ref<SceneObject> crate = Spawn(R"({"components": {"MeshRenderer": {"mesh": "testing/showcase/ball"},
        "DamageFX": {}}})");
    crate->transform().SetLocalScale({2, 2, 4});
    crate->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    RunFrames(2);

    // The point is given in the crate's space and handed over in world space, so both the turn and
    // the uneven scale have to be undone. Dividing once more by (2, 2, 4) turns (0.1, 0.2, 0.3)
    // into (0.05, 0.1, 0.075).
    const Vector3 hit = crate->transform().PointToWorld({0.1f, 0.2f, 0.3f});
    crate->GetComponent<DamageFX>()->DealDamage(nullptr, nullptr, hit, 0.15f);
    RunFrames(1);

    // The lit shader measures marks in the mesh's space divided once more by its scale.
    const Vector4 mark = crate->GetComponent<Renderer>()->material()->GetVector("_Points");
    EXPECT_THAT((Vector3{mark.x, mark.y, mark.z}), IsNear(Vector3{0.05f, 0.1f, 0.075f}, 1e-4f));
    EXPECT_NEAR(mark.w, 1 - 0.15f / 2, 1e-5f);
}

TEST_F(AppearanceTest, AShiftedTextureIsSharedUntilItsLastUserReturnsIt) {
    TextureManager& textures = *Make<TextureManager>();
    const auto red = std::make_shared<Texture>(Picture(2, 2, {255, 0, 0, 255}));
    const AssetRef<Texture> shifted = textures.GetShiftedTexture(red, {180, 1, 1});
    EXPECT_EQ(shifted->ToPicture().at(0, 0), (Pixel{0, 152, 153, 255}));

    // The second request for the same shift gives back the same texture and counts as a second
    // user, so two returns are needed before the manager lets go and only the test's own reference
    // is left.
    EXPECT_EQ(textures.GetShiftedTexture(red, {180, 1, 1}), shifted);
    textures.ReturnTexture(shifted);
    EXPECT_GT(shifted.use_count(), 1);
    textures.ReturnTexture(shifted);
    EXPECT_EQ(shifted.use_count(), 1);
}

}  // namespace
}  // namespace zentrox
