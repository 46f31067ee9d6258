/*
 * Opens the credits and tips pages from the home scene and checks their texts, layout and pad
 * scrolling, then covers two smaller pieces: the campaign caption and the components that hide
 * their object once the scene runs. The page tests share one helper that brings up a child of the
 * data page by name. The caption tests work on static battle and campaign state, which has to be
 * set before the caption is asked for or the scene is opened.
 */
#include "battle/battle_initializer.h"
#include "battle/campaign/campaign_manager.h"
#include "creatures/spawning/creature_spawner_practice.h"
#include "engine/scene/component_class.h"
#include "engine/scene/scenes.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_inspection.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/localization.h"
#include "input/control_manager.h"
#include "menus/credits/ui_credit.h"
#include "menus/home/ui_home.h"
#include "screens/tips/hidden_while_playing.h"
#include "screens/tips/ui_campaign_desc.h"
#include "screens/tips/ui_tips_list.h"
#include "tests/support/menu_fixture.h"
#include "touch/cursor/pad_selection.h"
#include "touch/glyphs/button_strings.h"

namespace zentrox {
namespace {

class CreditsAndTipsTest : public MenuTest {
protected:
    // Switches the home screen to its data page and then activates the named child directly,
    // without pressing its menu button. The waits let the scene, the switch and the page's own
    // start-up run before the caller reads anything. The name has to be a direct path under
    // Pages/Data, since the result of Find is used unchecked.
    Ref<SceneObject> OpenOnDataPage(const char* page) {
        OpenScene("selector_home");
        RunSeconds(1);
        UIHome::Instance()->ToData();
        RunSeconds(0.3f);
        const Ref<SceneObject> shown = Scenes::FindByName("Pages/Data")->transform().Find(page)->object();
        shown->SetActive(true);
        RunSeconds(0.3f);
        return shown;
    }
};

TEST_F(CreditsAndTipsTest, RussianAndKoreanReadTheEnglishCreditsAndATallEntryTakesItsLines) {
    EXPECT_EQ(UICredit::CreditPath(eLanguage::Russian), UICredit::CreditPath(eLanguage::English));
    EXPECT_EQ(UICredit::CreditPath(eLanguage::Korean), UICredit::CreditPath(eLanguage::English));
    EXPECT_NE(UICredit::CreditPath(eLanguage::Japanese), UICredit::CreditPath(eLanguage::English));

    const Ref<SceneObject> credits = OpenOnDataPage("CreditsPage");
    EXPECT_TRUE(IsTextVisible("The Zentrox team"));
    const Ref<UICredit> roll = credits->GetComponentInChildren<UICredit>();
    const auto entries = credits->GetComponentsInChildren<UICreditElement>();
    // Keeps the largest height over all entries, so the check below needs just one entry of at
    // least 560 units and does not depend on which one it is or where it stands in the roll.
    float tallest = 0;
    for (const Ref<UICreditElement>& entry : entries) {
        tallest = std::max(tallest, UiRect::Of(entry->object()).size().y);
    }
    EXPECT_GE(tallest, 56 * 10) << "the libraries, a line each";
    EXPECT_GT(roll->height(), 1000);

    // The title row has no names: it is a heading at the lower left; a row with names keeps its label at the top.
    const auto labelOf = [&entries](const std::string& text) -> Ref<Text> {
        for (const Ref<UICreditElement>& entry : entries) {
            const Ref<Text> label = entry->object().transform().Find("Label")->object().GetComponent<Text>();
            // An inactive entry is passed over even when its label matches, so the alignment is
            // read from an entry that is switched on.
            if (entry->object().activeSelf() && label->text() == text) {
                return label;
            }
        }
        // A missing label gives null, which the ASSERT_TRUE below turns into a failure before
        // either label is dereferenced.
        return nullptr;
    };
    const Ref<Text> heading = labelOf("ZENTROX");
    const Ref<Text> role = labelOf("Game design");
    ASSERT_TRUE(heading && role);
    // The second component tells the two apart: 0 puts the text at the bottom and 1 at the top,
    // with both at the left.
    EXPECT_EQ(heading->align(), Vector2(0, 0));
    EXPECT_EQ(role->align(), Vector2(0, 1));
}

TEST_F(CreditsAndTipsTest, TheTipsAreNumberedAndTheLastOnesUseTheirTouchWording) {
    OpenOnDataPage("TipsPage");
    const auto rows = Scenes::Find<UITipsList>()->GetComponentsInChildren<UITipsListElement>();
    EXPECT_EQ(rows.size(), 13u);
    EXPECT_TRUE(IsTextVisible("TIPS 1"));
    // Matched by its ending, so whatever the row puts in front of the wording does not matter.
    const std::string twelfth = Localization::Get("TIPS_12M");
    EXPECT_TRUE(std::ranges::any_of(rows, [&](const Ref<UITipsListElement>& row) {
        return row->GetComponentInChildren<Text>()->text().ends_with(twelfth);
    }));
}

TEST_F(CreditsAndTipsTest, ThePadReadsEveryTipWholeDownToTheLast) {
    const Ref<SceneObject> page = OpenOnDataPage("TipsPage");
    // The list's frame is measured once, because the rows move inside it while the frame stays
    // put. Each row's bounds are measured afresh after the cursor has moved.
    const Rect list = UiRect::Of(page->transform().Find("List")->object()).worldBounds();
    const auto inView = [&](const Ref<Control>& row) {
        const Rect bounds = UiRect::Of(row->object()).worldBounds();
        // Half a unit of slack on each side keeps rounding in the layout from failing a row that
        // sits flush with the edge.
        return bounds.x >= list.x - 0.5f && bounds.y >= list.y - 0.5f && bounds.max().x <= list.max().x + 0.5f &&
               bounds.max().y <= list.max().y + 0.5f;
    };
    const Ref<uGuiPadSelection> cursor = page->GetComponent<uGuiPadSelection>();
    const int rows = cursor->GetLength(0);
    // With too few rows the loop would prove little about scrolling, and with one row or none it
    // would not run at all.
    ASSERT_GT(rows, 4);
    // Starts at 1 because the cursor begins on row 0. One press has to move it exactly one row, so
    // after the first press the index is 1; a skipped or repeated row stops the test there.
    for (int row = 1; row < rows; ++row) {
        Press(PadElement::DPadDown);
        RunSeconds(0.2f);
        ASSERT_EQ(cursor->currentIndex(), row);
        EXPECT_TRUE(inView(cursor->GetSelectable(0, row))) << "tip " << row + 1 << ", under the cursor";
    }
}

TEST_F(CreditsAndTipsTest, TheTipOnGettingUpNamesTheControlsOfTheDeviceInUse) {
    // Opens the scene and page again on each call, so the text read is one built for the device in
    // use at that moment. Index 1 is the second row, and at() throws if the list is shorter than
    // that.
    const auto secondTip = [this] {
        OpenOnDataPage("TipsPage");
        const auto rows = Scenes::Find<UITipsList>()->GetComponentsInChildren<UITipsListElement>();
        return rows.at(1)->GetComponentInChildren<Text>()->text();
    };
    // The pad's sticks, by their pictures, as the fight's hint names them.
    EXPECT_THAT(secondTip(), testing::HasSubstr(ButtonStrings::GetButtonGlyph(eBUTTONS::LStick)));

    // A key press is what moves the active device from the pad to the keyboard; the assertion
    // confirms the switch before the tip is read again.
    Press(Key::D);
    ASSERT_EQ(ControlManager::controlDevice(), eControlDevice::Keybord);
    const std::string keys = secondTip();
    EXPECT_THAT(keys, testing::HasSubstr(ButtonStrings::GetButtonGlyph(eBUTTONS::LStickLeft)));
    EXPECT_THAT(keys, testing::HasSubstr(ButtonStrings::GetButtonGlyph(eBUTTONS::LStickRight)));
    EXPECT_THAT(keys, testing::HasSubstr("mouse"));
}

TEST_F(CreditsAndTipsTest, TheCampaignCaptionShowsOnlyInACampaignLevel) {
    using Mode = BattleInitializer::BattleMode;
    // One combination of the static state that the caption looks at, with the answer expected for
    // it. The battle text serves only to name the case in a failure.
    struct Case {
        const char* battle;
        bool level;
        bool practiceFromCampaign;
        Mode mode;
        bool shown;
    };
    for (const Case& c : {Case{"a campaign level", true, false, Mode::LEVEL, true},
                          Case{"a versus battle", false, false, Mode::VERSUS, false},
                          Case{"the practice arena", false, false, Mode::PRACTICE, false},
                          Case{"the practice from the loadout", false, true, Mode::PRACTICE, false}}) {
        // The level index is static and survives from one case to the next, so it is cleared
        // first; without this the level set by the first case would still be there for the versus
        // and practice cases.
        CampaignManager::ClarLevelIndex();
        if (c.level) {
            CampaignManager::SetLevel(eStages::Ring, 0);
        }
        CreatureSpawnerPractice::isCampaign = c.practiceFromCampaign;
        BattleInitializer::battleMode = c.mode;
        EXPECT_EQ(UICampaignDesc::isActive(), c.shown) << c.battle;
    }

    // The index counts from 0 and the caption from 1, so index 1 reads as 2 on screen. The mode is
    // set again because the last case above left it at PRACTICE, and both are in place before the
    // scene opens.
    CampaignManager::SetLevel(eStages::Ring, 1);
    BattleInitializer::battleMode = Mode::LEVEL;
    OpenScene("stage_ring");
    RunSeconds(1);
    EXPECT_TRUE(IsTextVisible("Lagoon Ring:2"));
}

TEST_F(CreditsAndTipsTest, TheObjectsOfAShowingAreHiddenAsTheSceneStarts) {
    for (const char* name : {"DisableOnPlaying", "UiExhibition", "UIDemo"}) {
        // Looked up by text, as scene data would name it, so a component that is not registered
        // fails here and not at the dereference below.
        const ComponentClass* componentClass = ComponentClass::Find(name);
        ASSERT_NE(componentClass, nullptr) << name << " can be named by a scene";
        const Ref<SceneObject> sign = SceneObject::Create(name);
        sign->AddComponent(*componentClass);
        // Adding the component must not hide the object at once; that happens when the frames run,
        // which is why the state is checked on both sides of the wait.
        EXPECT_TRUE(sign->activeSelf()) << name;
        RunSeconds(0.1f);
        EXPECT_FALSE(sign->activeSelf()) << name;
    }
}

}  // namespace
}  // namespace zentrox
