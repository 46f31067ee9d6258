/*
 * Tests what the lessons share: the hold they put on a body, the static rules they set, the fit of
 * their texts, the forced flip, the way on from a finished lesson and the teacher's input. Small
 * lesson components with idle routines let a test start one piece of behaviour by itself, while
 * other tests open real lesson scenes and poll until they run. Finishing a lesson works on shared
 * state, the campaign's level, the clear records and the selector's name, so the tests set these
 * up before OnFinish and read them afterwards.
 */
#include <cmath>

#include "battle/battle_initializer.h"
#include "battle/battle_manager.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/levels/level_dictionary.h"
#include "battle/tutorial/tutorial_with_teacher.h"
#include "creatures/body/creature_body.h"
#include "creatures/spawning/creature_spawner_level.h"
#include "creatures/spawning/creature_spawner_tutorial.h"
#include "engine/animation/animator.h"
#include "engine/assets/asset.h"
#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_inspection.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_data.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"
#include "framework/scenes/tips_page.h"
#include "framework/settings/vosk_game_system.h"
#include "input/ai/input_ai_teacher.h"
#include "tests/battle/battle_fixture.h"
#include "tests/support/game_fixture.h"
#include "touch/glyphs/button_strings.h"

namespace zentrox {
namespace {

using FreezeMode = Tutorial::FreezeMode;

/// Holds its own object's body, as a lesson holds a creature.
class HeldBody : public Component {
public:
    Tutorial::FreezeModule freeze;

protected:
    // The hold acts through Update, once a step, so a test has to run steps before it can see any
    // effect.
    void OnStep() override { freeze.Update(); }
};

// MakeHeldBody names this component as text in its JSON, which is why it has to be registered.
REGISTER_COMPONENT(HeldBody);

/// A lesson that only waits, so that a test can watch what it leaves behind.
class WaitingLesson : public TutorialWithTeacher {
public:
    // Runs the wait as the lesson's own routine, so that disabling the lesson cuts it off halfway.
    void StartDecideWait() { StartRoutine(DecideWait(0)); }

protected:
    Routine TutorialExec() override {
        // Never ends, so whatever is cleaned up in the test is cleaned up by the disabling and not
        // by a lesson that finished.
        co_await Until([] { return false; });
    }
};

REGISTER_COMPONENT(WaitingLesson);

/// A lesson that a test finishes.
class FinishedLesson : public Tutorial {
public:
    using Tutorial::OnFinish;

protected:
    // Ends at once, so the lesson does nothing until the test calls OnFinish, which is made public
    // above.
    Routine OnStartRoutine() override { co_return; }
};

REGISTER_COMPONENT(FinishedLesson);

/// A teacher lesson that teaches nothing, so that a test can turn a fighter over with it.
class FlippingLesson : public TutorialWithTeacher {
public:
    // The handle turns false once the flip is over, which is what the caller waits on.
    RoutineHandle Flip(Ref<CreatureBody> creature) { return StartRoutine(ForceFlip(creature)); }

protected:
    Routine OnStartRoutine() override { co_return; }
};

REGISTER_COMPONENT(FlippingLesson);

class TutorialFreezeTest : public GameTest {
protected:
    Ref<HeldBody> MakeHeldBody(Vector3 position) {
        // Doubled braces come out of Format as single ones; only {0}, {1} and {2} are filled in,
        // with the position.
        const Ref<SceneObject> object = Spawn(Format(
            R"({{"position": [{0}, {1}, {2}], "components": {{"RigidBody": {{}}, "SphereCollider": {{"radius": 0.5}},
                "HeldBody": {{}}}}}})",
            position.x, position.y, position.z));
        return object->GetComponent<HeldBody>();
    }
};

/// Degrees about x, nose down positive.
float NormalizedPitch(Quaternion rotation) {
    // For a turn about x alone: Euler(30, 0, 0) tips forward to y = -0.5 and z = 0.87, and
    // atan2(0.5, 0.87) gives 30 again. The sign is kept, which the one-sided holds are judged by.
    const Vector3 forward = rotation * Vector3::forward;
    return std::atan2(-forward.y, forward.z) * 180 / 3.14159265f;
}

TEST_F(TutorialFreezeTest, AHeldBodyStaysWhereItWasAndReleasingGivesItBack) {
    const Ref<HeldBody> held = MakeHeldBody({0, 20, 0});
    const Ref<RigidBody> body = held->GetComponent<RigidBody>();
    held->freeze.Freeze(body, true);
    EXPECT_TRUE(held->freeze.isFreezeAny());
    // Without the hold this speed would carry the body well off in 100 steps; the default mode
    // holds x and z but lets it fall.
    body->SetVelocity({5, 0, -5});
    RunSteps(100);
    EXPECT_NEAR(body->position().x, 0, 0.1f);
    EXPECT_NEAR(body->position().z, 0, 0.1f);
    EXPECT_LT(body->position().y, 19.5f) << "height is not held without Vertical";

    held->freeze.Freeze(body, false);
    EXPECT_FALSE(held->freeze.isFreezeAny());
    // The same push as before now moves the body, so releasing has ended the hold and not only
    // cleared its flag.
    body->SetVelocity({5, 0, 0});
    RunSteps(20);
    EXPECT_GT(body->position().x, 1);
}

TEST_F(TutorialFreezeTest, VerticalPullsABodyDownToTheHeldHeightButNeverUp) {
    const Ref<HeldBody> held = MakeHeldBody({0, 20, 0});
    const Ref<RigidBody> body = held->GetComponent<RigidBody>();
    held->freeze.Freeze(body, true);
    // The held height is the 20 at which Freeze was called, not the height at which the mode is
    // set.
    held->freeze.SetFreezeMode(FreezeMode::PosX | FreezeMode::Vertical);
    RunSteps(30);
    EXPECT_LT(body->position().y, 19.9f) << "it falls";

    // With gravity off, only the hold can bring the body back down. The upward push takes it from
    // below 20 past the held height, where the pull sets in.
    body->SetUseGravity(false);
    body->SetVelocity({0, 10, 0});
    RunSteps(100);
    EXPECT_LT(body->position().y, 20.2f) << "above the held height it is pulled back down";
}

TEST_F(TutorialFreezeTest, OneSidedHoldsOnlyEverTurnOneWay) {
    // With both sides a tilt is pulled back and settles; with one, only torque of that sign is applied, so a tilt the
    // other way is left alone, and a tilt its way is driven back through the held pitch.
    struct Case {
        FreezeMode mode;
        float pitch;  ///< degrees, from the held rotation
        bool turned;
    };
    for (const Case& row : {Case{FreezeMode::RotAll, 30, true}, Case{FreezeMode::RotAll, -30, true},
                            Case{FreezeMode::RotForward, 30, true}, Case{FreezeMode::RotForward, -30, false},
                            Case{FreezeMode::RotBackward, 30, false}, Case{FreezeMode::RotBackward, -30, true}}) {
        const Ref<HeldBody> held = MakeHeldBody({0, 50, 0});
        const Ref<RigidBody> body = held->GetComponent<RigidBody>();
        body->SetUseGravity(false);
        // Freeze comes before the tilt, so the held rotation is the untilted one and the row's
        // pitch is the whole error to correct.
        held->freeze.Freeze(body, true);
        held->freeze.SetFreezeMode(row.mode);
        body->RotateTo(Quaternion::Euler(row.pitch, 0, 0));
        RunSteps(60);
        const float pitch = NormalizedPitch(body->rotation());
        const std::string what = Format("{0} from {1} ends at {2}", row.mode, row.pitch, pitch);
        // An untouched tilt keeps its angle, and a two-sided hold settles near 0. A one-sided hold
        // has nothing to brake the return, so the body swings past: from 30 it must end below 0
        // and from -30 above it, which makes the product negative.
        if (!row.turned) {
            EXPECT_NEAR(pitch, row.pitch, 0.5f) << what;
        } else if (row.mode == FreezeMode::RotAll) {
            EXPECT_NEAR(pitch, 0, 1) << what;
        } else {
            EXPECT_LT(pitch * row.pitch, 0) << what;
        }
        // The next row's body is made at the same place, and the two would collide if this one
        // stayed.
        Destroy(held->object());
        RunFrames(1);
    }
}

using TutorialLessonTest = GameTest;

TEST_F(TutorialLessonTest, DisablingATeacherLessonLetsGoOfEveryWaitAndRule) {
    const Ref<WaitingLesson> lesson = Make<WaitingLesson>("Lesson");
    lesson->StartDecideWait();
    // Gives the routine time to start; the assertion below then makes sure that there is a wait to
    // let go of.
    RunFrames(2);
    // These rules are static and do not go away with the lesson object, so disabling it has to
    // reset them.
    Tutorial::SetProhibitWalking(ePROHIBIT_WALK::ALL);
    TutorialWithTeacher::SetPunchingTut(true);
    ASSERT_TRUE(Tutorial::decideWait());

    lesson->object().SetActive(false);
    EXPECT_FALSE(Tutorial::decideWait()) << "the drop buttons would stay dead in later battles";
    EXPECT_EQ(Tutorial::prohibitWalking(), ePROHIBIT_WALK::NONE);
    EXPECT_FALSE(TutorialWithTeacher::isPunchingTut());
}

TEST_F(TutorialLessonTest, WithoutALessonEveryQueryAnswersNo) {
    EXPECT_FALSE(Tutorial::tutorialExec());
    EXPECT_FALSE(Tutorial::IsScissorTut());
    EXPECT_FALSE(Tutorial::IsPunchingTut());
    EXPECT_FALSE(Tutorial::IsProhibitedEquip());
    // NONE asks for no prohibition at all, which holds when nothing is set, so this is the one
    // query here that answers yes.
    EXPECT_TRUE(Tutorial::HasProhibitWalk(ePROHIBIT_WALK::NONE));
    EXPECT_FALSE(Tutorial::HasProhibitWalk(ePROHIBIT_WALK::DASH));
}

TEST_F(TutorialLessonTest, ALostFightInALessonOpenedByItselfGoesToTheHomeMenu) {
    // No menu came before, to say which selector to go back to.
    OpenScene("tutorial_2enemy");
    // The player is killed next, so it is not enough that the lesson runs: its body must have
    // spawned too.
    ASSERT_TRUE(RunUntil([] { return Tutorial::tutorialExec() && BattleManager::Instance()->mainPlayer(); }));
    BattleManager::Instance()->mainPlayer()->KillSilent();
    // LastLevel already names the scene that is being changed to, so the change need not be run to
    // its end.
    ASSERT_TRUE(RunUntil(&SceneManager::IsSceneChanging, 10));
    EXPECT_EQ(SceneManager::LastLevel(), "selector_home");
}

TEST_F(TutorialLessonTest, LessonsInKoreanAreReadInThePlainFace) {
    for (const auto [language, font] :
         {std::pair{AvailableLanguage::English, Font::Bold}, {AvailableLanguage::Korean, Font::Body}}) {
        // The language is set before the scene opens, so that the lesson starts in it; waiting for
        // a text makes sure that the font belongs to words on show.
        LocalizationData::Entity()->ChangeLanguage(language);
        OpenScene("tutorial_wallrun");
        ASSERT_TRUE(RunUntil([] { return Tutorial::isExists() && !Tutorial::Instance()->text()->text().empty(); }));
        EXPECT_EQ(Tutorial::Instance()->text()->font(), font) << EnumName(language);
    }
}

std::string Picture(const std::string& button) { return ButtonStrings::GetButtonStringRemaped(button); }

class LessonTextsInLanguage : public GameTest, public testing::WithParamInterface<AvailableLanguage> {};

TEST_P(LessonTextsInLanguage, EveryTextFitsTheBoxInEachOfItsPlacesFromNarrowToWide) {
    LocalizationData::Entity()->ChangeLanguage(GetParam());
    // The wall-run lesson waits on its instruction for as long as nobody runs up the wall.
    OpenScene("tutorial_wallrun");
    // Built the same way as the lesson's own line, key picture included, because the wait compares
    // the whole text.
    const std::string instruction =
        Format(Localization::Get("TUT_WALL_ONWALL"), ButtonStrings::GetButtonGlyph(eBUTTONS::FaceUp));
    const auto waiting = [&] { return Tutorial::isExists() && Tutorial::Instance()->text()->text() == instruction; };
    ASSERT_TRUE(RunUntil(waiting));
    const Ref<Text> words = Tutorial::Instance()->text();
    // The box is the parent of the words, and its animator moves it between the places that are
    // played by name below.
    const Ref<Animator> box = words->transform().parent()->object().GetComponent<Animator>();

    // Any placeholder may be a button's picture, and a step's count goes after its text.
    std::vector<std::pair<std::string, std::string>> texts;
    for (const std::string_view table : {"basic_lesson", "lessons"}) {
        const Json rows = Assets::ReadJson(Assets::PathOf(Format("texts/{0}", table), ".texts.json"));
        for (const auto& row : rows.AsObject()) {
            const std::string name = row.key;
            // Four pictures are passed to every text, whichever placeholders it has.
            const std::string text =
                Format(Localization::Get(name), Picture("①"), Picture("②"), Picture("⑤"), Picture("⑥"));
            texts.emplace_back(name, text);
            // The counter makes the text longer, so a text that fits alone is tried again with its
            // count.
            texts.emplace_back(name + " counted", Format(Localization::Get("LESSON_COUNTER"), text, "2.5", "3.0"));
        }
    }
    // At a height of 1080 these widths are 4:3, 16:9 and 21:9.
    for (const int width : {1440, 1920, 2520}) {
        Screen::SetResolution(width, 1080);
        for (const std::string_view place : {"lower", "upper", "touch"}) {
            box->Play(place);
            for (const auto& [name, text] : texts) {
                words->SetText(text);
                // The new words and the box's place need frames to take effect before faults are
                // looked for.
                RunFrames(2);
                EXPECT_THAT(FindTextFaults(), testing::IsEmpty()) << name << " " << place << ", " << width << " wide";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, LessonTextsInLanguage, testing::ValuesIn(EnumValues<AvailableLanguage>()),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

using TeacherFlipTest = BattleTest;

TEST_F(TeacherFlipTest, AForcedFlipLaysALeaningCreatureOnItsBackAndTiresItUntilItsCountBegins) {
    Begin({.players = 0});
    CreatureBody& creature = fighter(1);
    const Ref<RigidBody> body = creature.mainRigidbody();
    // Leaning 40 degrees to the side gives the flip a slanted start, which it has to correct to
    // end flat.
    body->RotateTo(body->rotation() * Quaternion::Euler(0, 0, 40));
    const float damage = creature.damageCount();
    const RoutineHandle flip = Make<FlippingLesson>("Lesson")->Flip(&creature);

    ASSERT_TRUE(RunUntil([&] { return !flip; }, 5));
    EXPECT_TRUE(creature.isLoserCounting());
    // An upside-down body has its up vector at y = -1; -0.95 allows about 18 degrees of slant.
    EXPECT_LT((body->rotation() * Vector3::up).y, -0.95f) << "its back, and not the way it leant, is down";
    // The turn takes 2 s of steps, each of which tires it by 2.
    EXPECT_GE(creature.damageCount() - damage, 2 * 2 / Time::kStepSeconds);
}

class TutorialFinishTest : public GameTest {
protected:
    /// Finishes a lesson played as this level, and answers the scene that the game changes to. The change waits on
    /// its tips page, so it is not run to its end.
    std::string FinishAs(eStages stage, int level) {
        // The selector's name is set here, so that going back to the selector can be told from
        // going on to another lesson.
        VoskGameSystem::selectorSceneName = "selector_vs";
        // The level must be set before OnFinish, which takes it for the lesson that was finished.
        CampaignManager::SetLevel(stage, level);
        Make<FinishedLesson>("Lesson")->OnFinish();
        // The change starts within these frames; before that LastLevel would not name the new
        // scene.
        RunFrames(2);
        return SceneManager::LastLevel();
    }

    static const LevelDictionary::Stage& Ring() { return *LevelDictionary::Instance()->GetStage(eStages::Ring); }

    /// The page of advice of the scene change, which heads its advice with what has been finished, once it is filled.
    std::string TipsPageText() {
        // Call this only once a scene change is under way, as the page is used without asking
        // whether it was found.
        const Ref<Text> advice =
            Scenes::Find<TipsPage>()->transform().Find("Page/Advice")->object().GetComponent<Text>();
        EXPECT_TRUE(RunUntil([&] { return !advice->text().empty(); }, 5));
        return advice->text();
    }
};

/// A lesson's first clear, by a player who has cleared those before it, and the scene that it leads on to.
struct FirstClear {
    // Counted from 0, so the fifth lesson is level 4.
    int level;
    std::string next;
};

class TutorialFirstClearTest : public TutorialFinishTest, public testing::WithParamInterface<FirstClear> {};

TEST_P(TutorialFirstClearTest, LeadsOnToTheNextLessonAndFromTheFifthIntoThePrologue) {
    const FirstClear& row = GetParam();
    // For level 2 this clears 0 and 1. The level itself stays uncleared, because a second clear
    // would lead back to the selector.
    for (int before = 0; before < row.level; ++before) {
        Ring().SetCleared(before, 0, false);
    }
    EXPECT_EQ(FinishAs(eStages::Ring, row.level), row.next);
    EXPECT_NE(Ring().GetCleared(row.level), eClearState::None) << "the clear is recorded";
    // The last row leaves the ring for the campaign's beach; the other rows stay on the ring and
    // move one level up.
    if (row.next == "stage_prologue") {
        EXPECT_EQ(CampaignManager::stageIndex(), eStages::Beach);
        EXPECT_EQ(CampaignManager::levelIndex(), 0);
    } else {
        EXPECT_EQ(CampaignManager::stageIndex(), eStages::Ring);
        EXPECT_EQ(CampaignManager::levelIndex(), row.level + 1);
        // The advice counts lessons from 1, so finishing level 0 speaks of lesson 1.
        EXPECT_THAT(TipsPageText(), testing::HasSubstr(Format(Localization::Get("LESSON_DONE"), row.level + 1)));
    }
}

INSTANTIATE_TEST_SUITE_P(Lessons, TutorialFirstClearTest,
                         testing::Values(FirstClear{0, "tutorial_scissor"}, FirstClear{1, "tutorial_weapon"},
                                         FirstClear{2, "tutorial_2enemy"}, FirstClear{3, "tutorial_wallrun"},
                                         FirstClear{4, "stage_prologue"}));

TEST_F(TutorialFinishTest, TheLessonsOnHyperModeWaitForItAndLeadBackToTheSelector) {
    for (int level = 0; level < 5; ++level) {
        Ring().SetCleared(level, 0, false);
    }
    // Progress reaches level 5 and the five before it are cleared, so only the feature that is
    // still locked can keep it unavailable.
    Ring().SetProgress(5);
    EXPECT_FALSE(Ring().IsAvailable(5)) << "hyper mode is lent by the campaign";
    EXPECT_EQ(FinishAs(eStages::Ring, 4), "selector_vs") << "a second clear of the fifth leads back";
    // The level chosen for the selector moves off the ring to the city's first.
    EXPECT_EQ(CampaignManager::stageIndex(), eStages::City);
    EXPECT_EQ(CampaignManager::levelIndex(), 0);
}

TEST_F(TutorialFinishTest, AfterHyperModeIsLentItsLessonsFollowEachOther) {
    // Unlocking is enough by itself: neither progress nor earlier clears are set in this test.
    SaveDataManager::Instance()->currentSavedata().SetFeatureUnlocked(eUnlockFeatures::Hyper);
    EXPECT_TRUE(Ring().IsAvailable(5));
    EXPECT_EQ(FinishAs(eStages::Ring, 5), "selector_vs");
    // The next level is chosen, but the game still goes through the selector and does not open
    // that lesson directly.
    EXPECT_EQ(CampaignManager::levelIndex(), 6) << "the beam's lesson is the next to play";
}

TEST_F(TutorialFinishTest, EachLessonIsTheLevelOfItsScene) {
    // The lessons' scenes are opened by the catalogue, as the title and the level selection open them.
    for (int level = 0; level < Ring().levelCount(); ++level) {
        LevelDictionary::Instance()->LoadLevel(eStages::Ring, level, SceneManager::kNoTips);
        // Here the scene change is run to its end, unlike in FinishAs, because the lesson itself
        // has to start.
        FinishSceneChange();
        ASSERT_TRUE(RunUntil([] { return Tutorial::tutorialExec(); })) << level;
        EXPECT_EQ(BattleInitializer::battleMode, BattleInitializer::BattleMode::LEVEL);
        EXPECT_FALSE(Scenes::Find<CreatureSpawnerLevel>()) << "the lesson's scene brings its own creatures";
        EXPECT_EQ(CampaignManager::levelIndex(), level);
    }
}

TEST_F(TutorialFinishTest, ALessonWhoseNextLevelIsClearedGoesBackToTheSelector) {
    Ring().SetProgress(3);
    // Level 2 follows the finished level 1; having been cleared before, it is not led on to.
    Ring().SetCleared(2, 0, false);
    EXPECT_EQ(FinishAs(eStages::Ring, 1), "selector_vs");
}

TEST_F(TutorialFinishTest, OffTheRingNothingIsRecorded) {
    EXPECT_EQ(FinishAs(eStages::City, 5), "selector_vs");
    EXPECT_EQ(LevelDictionary::Instance()->GetCleared(eStages::City, 5), eClearState::None);
    EXPECT_THAT(TipsPageText(), testing::StartsWith("TIPS")) << "no lesson was done";
    EXPECT_EQ(CampaignManager::stageIndex(), eStages::City) << "the level stays as it was";
}

class TeacherInputTest : public GameTest {
protected:
    /// The teacher of a running lesson.
    Ref<InputAiTeacher> OpenLesson() {
        OpenScene("tutorial_hyper");
        Ref<InputAiTeacher> teacher;
        const bool found = RunUntil([&teacher] {
            // The spawner and its teacher appear some time after the scene opens, so both are
            // looked up afresh on each poll.
            const Ref<CreatureSpawnerTutorialWithTeacher> spawner = Scenes::Find<CreatureSpawnerTutorialWithTeacher>();
            teacher = spawner ? spawner->inputTeacher : nullptr;
            return teacher && Tutorial::tutorialExec();
        });
        // An ASSERT cannot be used in a function that returns a value, so callers must check the
        // teacher themselves.
        EXPECT_TRUE(found) << "the lesson did not get its teacher";
        return teacher;
    }
};

TEST_F(TeacherInputTest, APunchingArmWaitsItsTurnAndAGuardingOneNeverPunches) {
    const Ref<InputAiTeacher> teacher = OpenLesson();
    ASSERT_TRUE(teacher);
    teacher->SetPunching(1, true);
    const float start = Time::now();
    float firstPunch = -1;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The teacher's clock starts when it is first asked, so this polling is also what sets
            // the punch going.
            if (teacher->IsPunching(1)) {
                firstPunch = Time::now() - start;
            }
            return firstPunch >= 0;
        },
        10));
    // Slightly under the 2 s, since the time is only read once a poll.
    EXPECT_GE(firstPunch, 1.9f) << "the first punch comes 2 s after the first question";
    EXPECT_EQ(teacher->isMotionMode(), ePoseMode::Leg) << "a punching teacher stands";

    teacher->SetPunching(1, false);
    teacher->SetGuarding(0, true);
    teacher->SetGuarding(1, true);
    // Here running out of time is the pass: 4 s is twice the wait of a first punch, and neither
    // arm may use it.
    EXPECT_FALSE(RunUntil([&] { return teacher->IsPunching(0) || teacher->IsPunching(1); }, 4));
    EXPECT_TRUE(teacher->IsCrawClose(0));
    EXPECT_TRUE(teacher->IsShoulderTrigger(0)) << "while the lesson runs";
    EXPECT_EQ(teacher->isMotionMode(), ePoseMode::Leg);
    EXPECT_EQ(teacher->forceRatio(), Vector3{}) << "a guarding teacher does not walk";
}

}  // namespace
}  // namespace zentrox
