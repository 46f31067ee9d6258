/*
 * Plays the common battle effects through EffectsManager and checks their look, sound, reuse and
 * the network message that asks for one. SetUp spawns just the Effects object from the battle
 * scene's data, next to a PoolManager, so no fight is running. Sound is judged by the playing
 * audio sources under the manager, and looks by the settings and particle counts of the emitters.
 * Effects return to a pool, so a later Play can hand out the same object again.
 */
#include "battle/effects/effects_manager.h"
#include "battle/effects/particle_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/render/effects/particle_emitter.h"
#include "engine/scene/object_builder.h"
#include "engine/scene/scenes.h"
#include "framework/pools/pool_manager.h"
#include "net/message_reader.h"
#include "net/message_writer.h"
#include "tests/support/game_fixture.h"

namespace zentrox {
namespace {

using enum CommonEffets;

class EffectsTest : public GameTest {
protected:
    void SetUp() override {
        Boot();
        // The pool manager is made before the effects object, whose effects are taken from pools
        // and go back to them.
        Make<PoolManager>();
        const Json scene = Assets::ReadJson(Assets::PathOf("battle/battle_common", ".scene.json"));
        ObjectBuilder::Spawn(scene["objects"]["Effects"]);
        RunFrames(2);
    }

    // A speed of 0 gives the usual strength, while 1.5 makes the ring of ConePunch 1.5 times its
    // usual size.
    static Ref<SceneObject> Play(CommonEffets effect, eTEAM_ID team = eTEAM_ID::P0, float speed = 0) {
        return EffectsManager::CommonEffect(effect, Vector3::zero, Vector3::up, team, {.speed = speed});
    }

    static std::vector<Ref<AudioSource>> Sounding() {
        std::vector<Ref<AudioSource>> sources = EffectsManager::Instance()->GetComponentsInChildren<AudioSource>();
        std::erase_if(sources, [](const Ref<AudioSource>& source) { return !source->isPlaying(); });
        return sources;
    }

    // The reference follows the emitter's live settings, so a test that compares with an earlier
    // state has to keep a copy.
    static const ParticleSettings& Layer(Ref<SceneObject> effect, std::string_view name) {
        return effect->transform().Find(name)->GetComponent<ParticleEmitter>()->settings();
    }
};

TEST_F(EffectsTest, AnObjectsSoundPlaysWhereItStandsEachTimeItIsShown) {
    const Ref<SceneObject> object =
        Spawn(R"({"active": false, "components": {"SoundEffect": {"_audioClip": "testing/tones/short"}}})");
    for (const Vector3 place : {Vector3{3, 0, 0}, Vector3{0, 0, -5}}) {
        object->transform().SetPosition(place);
        object->SetActive(true);
        ASSERT_EQ(Sounding().size(), 1u);
        EXPECT_THAT(Sounding().front()->transform().position(), IsNear(place));
        object->SetActive(false);
        // Silence is awaited before the next place, or the first sound could still be counted
        // there.
        ASSERT_TRUE(RunUntil([] { return Sounding().empty(); }, 2));
    }
}

TEST_F(EffectsTest, EveryEffectShowsSoundsAndGoesBackToItsPool) {
    // These come with another effect that has the sound, or mark something for a long time.
    const std::set silent{ConeTrail, Displacement, PunchParticle, Curse, DeadPointer};
    for (const CommonEffets effect : EnumValues<CommonEffets>()) {
        if (effect == None) {
            continue;
        }
        SCOPED_TRACE(EnumName(effect));
        const Ref<SceneObject> shown = Play(effect);
        ASSERT_TRUE(shown);
        // Checks both ways: a listed effect must make no sound, and one that is not listed must
        // make some.
        EXPECT_EQ(Sounding().empty(), silent.contains(effect));

        const auto emitters = shown->GetComponentsInChildren<ParticleEmitter>();
        const auto isSeen = [&] {
            // Each poll moves the effect one unit, so an emitter that works by distance travelled
            // gets to show particles too.
            shown->transform().SetPosition(shown->transform().position() + Vector3::right);
            return std::ranges::any_of(emitters, [](const auto& emitter) { return emitter->particleCount() > 0; });
        };
        EXPECT_TRUE(RunUntil(isSeen, 0.3f));

        // An effect without OneshotParticle is handed back by the test; one that has it must
        // return to its pool by itself.
        if (!shown->GetComponent<OneshotParticle>()) {
            PoolManager::PushInstance(shown);
        }
        EXPECT_TRUE(RunUntil([&] { return !shown->activeSelf() && Sounding().empty(); }, 6));
        EXPECT_NE(PoolManager::Instance()->IsContain(*shown), nullptr);
    }
}

TEST_F(EffectsTest, AReusedEffectKeepsNothingOfItsLastTeamOrStrength) {
    const Ref<SceneObject> first = Play(ConePunch);
    const ParticleSettings usual = Layer(first, "Ring");
    RunSeconds(2);

    // Getting the same object back is what makes this a test of reuse; a fresh one would prove
    // nothing about leftovers.
    ASSERT_EQ(Play(ConePunch, eTEAM_ID::P1, 1.5f), first);
    EXPECT_NE(Layer(first, "Ring").color, usual.color);
    EXPECT_EQ(Layer(first, "Ring").size, usual.size * 1.5f);
    EXPECT_FLOAT_EQ(Sounding().at(0)->pitch(), 0.8f);
    RunSeconds(2);

    ASSERT_EQ(Play(ConePunch), first);
    EXPECT_EQ(Layer(first, "Ring").color, usual.color);
    EXPECT_EQ(Layer(first, "Ring").size, usual.size);
}

TEST_F(EffectsTest, ABurstOfContactsIsThinnedOut) {
    // Two contacts pass in one frame and the third gets no object. A frame later there is room
    // again, yet a single sound plays for all of them.
    EXPECT_TRUE(Play(Collide) && Play(Collide));
    EXPECT_FALSE(Play(Collide));
    RunFrames(1);
    EXPECT_TRUE(Play(Collide));
    EXPECT_EQ(Sounding().size(), 1);
}

TEST_F(EffectsTest, AnEffectFromAPeerMustNameAnEffectAndATeam) {
    // Writes the fields in the order of the message: effect, position, rotation, team.
    const auto receive = [](uint8_t effect, uint8_t team) {
        MessageWriter writer;
        writer.WriteByte(effect);
        writer.WriteVector3(Vector3::one);
        writer.WriteQuaternion(Quaternion::identity);
        writer.WriteByte(team);
        MessageReader reader(writer.bytes());
        EffectsManager::Instance()->RecvEffectNetwork(reader);
    };
    EXPECT_THROW(receive(38, 0), MessageError);
    EXPECT_THROW(receive(ToInt(Parry), 7), MessageError);
    // Neither bad message left an effect behind, so both bytes are checked before anything is
    // shown.
    EXPECT_FALSE(Scenes::Find<ParticleController>());

    // The same layout with valid values is accepted, so the throws above came from the values and
    // not from the framing.
    receive(ToInt(Parry), 1);
    EXPECT_THAT(Scenes::Find<ParticleController>()->transform().position(), IsNear(Vector3::one));
}

}  // namespace
}  // namespace zentrox
