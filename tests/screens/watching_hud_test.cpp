/*
 * Runs real battles with the spectator HUD switched on and reads back what it shows. Each test
 * starts with `Watch`, which begins the match and activates the HUD; the other helpers reach the
 * HUD through its instance and so depend on that call. Tests then either let the battle run until
 * something changes or call the HUD's verdict handler directly, and step frames before reading
 * texts and markers.
 */
#include "engine/animation/animator.h"
#include "engine/platform/screen.h"
#include "engine/scene/scenes.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_inspection.h"
#include "framework/localization/language.h"
#include "framework/localization/localization_data.h"
#include "screens/battle/hud/ui_damage_others.h"
#include "screens/battle/ui_pause.h"
#include "screens/battle/ui_watching_hud.h"
#include "tests/battle/battle_fixture.h"

namespace zentrox {
namespace {

using testing::IsEmpty;
using testing::UnorderedElementsAre;

/// A match on one device, watched as a spectator watches one: through the pause menu's watching mode.
class WatchingHud : public BattleTest {
protected:
    void Watch(const Rules& rules) {
        Begin(rules);
        // Offline, the pause menu shows it to nobody.
        UIPause::Instance()->WatchingMode();
        // The HUD is activated by hand here, and the frames after it let it start up before its
        // state is checked.
        Scenes::FindAll<UIWatchingHud>(true).at(0)->object().SetActive(true);
        RunFrames(2);
        ASSERT_TRUE(UIWatchingHud::isExistsAndActive());
    }

    // Valid only after `Watch`: the instance is dereferenced without a check.
    static UIWatchingHud& watching() { return *UIWatchingHud::Instance(); }

    /// The creatures that the shown markers follow, whether each is coloured as one of `P0`, and whether it is
    /// highlighted as a camera's target.
    static std::vector<std::string> Marked() {
        // A marker on an ally whose highlight is off reads as the name followed by " ally dim"; an
        // enemy's highlighted one is the bare name.
        std::vector<std::string> marked;
        for (const Ref<UIDamageOthers>& marker : watching().object().GetComponentsInChildren<UIDamageOthers>()) {
            marked.push_back(Format("{0}{1}{2}", marker->targetBody()->name(), marker->isAlly() ? " ally" : "",
                                    marker->transform().Find("Highlight")->object().activeSelf() ? "" : " dim"));
        }
        return marked;
    }

    // An absent path, a missing text component and a disabled text all read as "", so expecting ""
    // proves only that nothing is shown there.
    static std::string Shown(std::string_view path) {
        const Ref<Transform> found = watching().transform().Find(path);
        const Ref<Text> text = found ? found->object().GetComponent<Text>() : nullptr;
        return text && text->isActiveAndEnabled() ? text->text() : "";
    }
};

TEST_F(WatchingHud, MarksEveryFighterOfBothSidesAndTheFirstSideAsAllies) {
    // Even fighters are on the first side and odd ones on the second. No expected string ends in "
    // dim", so all four highlights must be on.
    Watch({.fighters = 4});
    EXPECT_THAT(Marked(), UnorderedElementsAre(fighter(0).name() + " ally", fighter(2).name() + " ally",
                                               fighter(1).name(), fighter(3).name()));
    EXPECT_EQ(UIWatchingHud::cameraIndex, 0);
}

TEST_F(WatchingHud, AnnouncesTheRoundAgainWithoutHoldingItForAnybody) {
    Watch({.wins = 2});
    EXPECT_EQ(Shown("Announcement/Words"), "Round 1");
    // Fatal, so that the wait below for the panel to hide starts only once "Fight!" has been seen.
    ASSERT_TRUE(RunUntil([] { return Shown("Announcement/Words") == "Fight!"; }, 5));
    EXPECT_TRUE(RunUntil([] { return !watching().transform().Find("Announcement")->object().activeSelf(); }, 3));
}

TEST_F(WatchingHud, NamesEachWinnerOnceAndOnlyForASide) {
    Watch({.fighters = 4});
    // Neither value is a side. They come before any real winner, so the texts must be blank
    // because nothing was written yet.
    for (const eTEAM_ID nobody : {eTEAM_ID::NUM, eTEAM_ID::UNDEF}) {
        watching().OnDicision(nobody);
        RunFrames(1);
        EXPECT_EQ(Shown("Names"), "");
        EXPECT_EQ(Shown("Verdict/Words"), "");
    }

    fighter(1).SetDispName("Quillback");
    fighter(3).SetDispName("Brine");
    watching().OnDicision(eTEAM_ID::P1);
    RunFrames(1);
    // Each name is followed by a space, the last one too.
    EXPECT_EQ(Shown("Names"), "Quillback Brine ");
    EXPECT_EQ(Shown("Verdict/Words"), "Win");

    // Two players of one name are taken for one.
    fighter(3).SetDispName("Quillback");
    // The second verdict must replace the first one's names, not add to them.
    watching().OnDicision(eTEAM_ID::P1);
    RunFrames(1);
    EXPECT_EQ(Shown("Names"), "Quillback ");
}

TEST_F(WatchingHud, ATimeUpShowsItsWordAsADraw) {
    Watch({.seconds = 3});
    ASSERT_TRUE(RunUntil([] { return battle().isTimeup(); }, 6));
    // No verdict is raised by hand here; these frames let the HUD react to the battle's own end.
    RunFrames(2);
    EXPECT_EQ(Shown("Verdict/Words"), "Time up");
    EXPECT_TRUE(watching().transform().Find("Verdict")->object().GetComponent<Animator>()->IsInState("draw"));
}

TEST_F(WatchingHud, ReadsWholeInEveryLanguageFromNarrowToWide) {
    Watch({.fighters = 4, .wins = 2});
    // A three-digit count puts a longer number on screen for the fault check.
    fighter(1).SetDamageCount(321);
    for (const AvailableLanguage language : EnumValues<AvailableLanguage>()) {
        LocalizationData::Entity()->ChangeLanguage(language);
        // Raised anew after each language change, so that the verdict is up while every width is
        // checked.
        watching().OnDicision(eTEAM_ID::P0);
        for (const int width : {720, 960, 1260}) {
            Screen::SetResolution(width, 540);
            RunFrames(2);
            EXPECT_THAT(FindTextFaults(), IsEmpty()) << EnumName(language) << ", " << width << " wide";
        }
    }
}

}  // namespace
}  // namespace zentrox
