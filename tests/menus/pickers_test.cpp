/*
 * Opens the unit and gadget pickers and the detail panels beside them, and loads the model
 * viewers, checking what they list, write, draw and hold in memory. The picker tests share the
 * working save, emptied when a test begins: a test adds the units and gadgets it needs and then
 * opens a picker, which takes in the save and the stored sort order as it comes up. The widget
 * tests build single parts from short JSON descriptions instead. The viewer tests call the viewers
 * directly and run frames, because models arrive some time after they are asked for.
 */
#include "creatures/creature_dictionary.h"
#include "engine/input/input_queue.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_inspection.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/text_localizer.h"
#include "framework/prefs/player_prefs.h"
#include "framework/save/save_data_manager.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "gadgets/catalogue/gadget_parameter.h"
#include "gadgets/gadget.h"
#include "input/control_manager.h"
#include "menus/details/radar_chart.h"
#include "menus/details/ui_creature_detail.h"
#include "menus/details/ui_gadget_detail.h"
#include "menus/details/ui_unit_param.h"
#include "menus/pickers/ui_gadget_selector.h"
#include "menus/pickers/ui_unit_selector.h"
#include "menus/viewers/ui_rt_viewer.h"
#include "tests/menus/versus_fixture.h"

namespace zentrox {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

/// The first panel's pickers, as yet unopened, and so listing the working save.
class PickersTest : public VersusTest {
protected:
    // Both lists are emptied after the selection screen is up, so the cells a test finds come from
    // what it has added itself.
    void SetUp() override {
        VersusTest::SetUp();
        OpenSelection();
        save()._unitParams.clear();
        save()._gadgetParamForSave.clear();
    }

    static Savedata& save() { return SaveDataManager::Instance()->currentSavedata(); }

    // The argument true takes inactive parts into the search, which is needed because a picker is
    // off until a test opens it. The result is dereferenced unchecked, so the panel must have a T.
    template <class T>
    static T& OnPanel() {
        return *selector().GetElement(0)->GetComponentInChildren<T>(true);
    }

    // Switching an active picker on again would do nothing, so it is first switched off and given
    // a frame. Going through both states makes it read the save and its settings anew, and the
    // wait covers the opening transition before any key is pressed.
    void Reopen(Component& picker) {
        picker.object().SetActive(false);
        RunFrames(1);
        picker.object().SetActive(true);
        RunSeconds(kTransitionSeconds);
    }
};

TEST_F(PickersTest, UnitsAreListedInTheStoredOrder) {
    using enum UIUnitSelector::eSort;
    const int first = save().AddNewUnit(eCreatureType::Lobster)._id;
    UnitParamForSave& veteran = save().AddNewUnit(eCreatureType::Zwi);
    veteran.SetValue(PERSONALPARAM::AGILITY, 15);
    const int second = veteran._id;
    const int third = save().AddNewUnit(eCreatureType::Blue)._id;

    UIUnitSelector& picker = OnPanel<UIUnitSelector>();
    // In each pair of orders the second list is the first one reversed, ties included: the two
    // units of equal level stand as first, third when levels fall and as third, first when they
    // rise.
    const std::pair<UIUnitSelector::eSort, std::vector<int>> orders[] = {
        {SORT_LEVEL_GT, {second, first, third}}, {SORT_LEVEL_LT, {third, first, second}},
        {SORT_NEWER, {third, second, first}},    {SORT_OLDER, {first, second, third}},
        {SORT_TYPE_GT, {second, third, first}},  {SORT_TYPE_LT, {first, third, second}},
    };
    for (const auto& [sort, expected] : orders) {
        picker.object().SetActive(false);
        // The order is stored while the picker is off and read as it comes on; no frame is run in
        // between, so the list must be ready as soon as SetActive() returns.
        PlayerPrefs::SetInt("sortUnit", ToInt(sort));
        picker.object().SetActive(true);

        std::vector<int> ids;
        std::ranges::transform(picker.units(), std::back_inserter(ids), &UnitParamForSave::_id);
        EXPECT_THAT(ids, ElementsAreArray(expected)) << EnumName(sort);
    }
}

TEST_F(PickersTest, TheCursorStartsOnTheChosenUnitAndPassesOverDisabledOnesToNobody) {
    const int taken = save().AddNewUnit(eCreatureType::Lobster)._id;
    UnitParamForSave& chosen = save().AddNewUnit(eCreatureType::Zwi);
    std::vector<UnitParamForSave*> picks;

    UIUnitSelector& picker = OnPanel<UIUnitSelector>();
    picker.canSelectEmpty = true;
    picker.SetSelectedUnit(chosen._id);
    picker.AddDisableUnit(taken);
    picker.onSelected = [&](UnitParamForSave* unit) { picks.push_back(unit); };

    Reopen(picker);
    EXPECT_EQ(picker.creatureDetail()->creatureType(), eCreatureType::Zwi);
    Press(PadElement::FaceDown);
    Reopen(picker);
    // The cursor is back on the chosen unit. One step left would meet the disabled one, so it goes
    // on to the cell for nobody, whose detail panel shows None.
    Press(PadElement::DPadLeft);
    EXPECT_EQ(picker.creatureDetail()->creatureType(), eCreatureType::None);
    Press(PadElement::FaceDown);
    EXPECT_THAT(picks, ElementsAre(&chosen, nullptr));
}

TEST_F(PickersTest, WhenOnlyFreeGadgetsAreOfferedTheHeldOneStillIs) {
    for (const eGadgetType type : {eGadgetType::Sword, eGadgetType::Mace}) {
        // Marks the only sword and the only mace as held by unit 1. The sword is then the selected
        // gadget, so it stays on offer although none is free; the mace, held but not selected,
        // does not.
        save().AddNewGadget(type).AddEquipment(1, 0);
    }
    save().AddNewGadget(eGadgetType::Knife);

    UIGadgetSelector& picker = OnPanel<UIGadgetSelector>();
    picker.disableSelected = true;
    picker.SetSelectedGadget(save()._gadgetParamForSave.front()._id);
    Reopen(picker);

    std::vector<eGadgetType> offered;
    for (const auto& cell : picker.GetComponentsInChildren<UIGadgetSelectorElement>()) {
        if (cell->button()->interactable()) {
            offered.push_back(cell->gadgetType());
        }
    }
    EXPECT_THAT(offered, ElementsAre(eGadgetType::Knife, eGadgetType::Sword));
}

TEST_F(PickersTest, AGridScrolledByThePadStaysWhereItIsWhenTheMouseTakesOver) {
    // One gadget of each type from 1 up gives the grid more lines than it can show, which the six
    // steps down rely on to scroll it.
    for (int type = 1; type < ToInt(eGadgetType::Num); ++type) {
        save().AddNewGadget(static_cast<eGadgetType>(type));
    }
    UIGadgetSelector& picker = OnPanel<UIGadgetSelector>();
    Reopen(picker);
    const Ref<UiRect> content = picker.transform().Find("Page/Grid/View/Content")->GetComponent<UiRect>();
    for (int line = 0; line < 6; ++line) {
        Press(PadElement::DPadDown);
    }
    const Vector2 scrolled = content->offset();
    // Without this the final comparison would also hold for a grid that had never moved.
    ASSERT_GT(scrolled.y, 0);

    // A button of the mouse is what hands the menus to it; the middle one, beside the grid, picks nothing.
    QueueInput(input_events::MouseMoved{{1500, 300}, {40, 0}});
    QueueInput(input_events::MouseButtonChanged{MouseButton::Middle, true});
    RunFrames(3);
    QueueInput(input_events::MouseButtonChanged{MouseButton::Middle, false});
    ASSERT_EQ(ControlManager::controlDevice(), eControlDevice::Mouse);
    RunSeconds(0.5f);
    EXPECT_EQ(content->offset(), scrolled);
}

TEST_F(PickersTest, ACellShowsItsUnitsLevelHandsAndMarksAndItsGadgetsCounts) {
    GadgetParamForSave& swords = save().AddNewGadget(eGadgetType::Sword);
    // Three swords with one entry in _inst, of which the unit will hold two: the gadget cell must
    // then say 1/3, one left of three, and the count on its Sp mark must say 1.
    swords._count = 3;
    swords._inst = {"bought"};
    UnitParamForSave& unit = save().AddNewUnit(eCreatureType::Lobster);
    unit.SetValue(PERSONALPARAM::AGILITY, 15);
    unit._inst = "bought";
    unit.Equipment(&swords, 0);
    unit.Equipment(&swords, 1);
    const auto shown = [](const Component& cell, std::string_view path) {
        return cell.transform().Find(path)->object().activeInHierarchy();
    };
    const auto pictured = [](const Component& cell, std::string_view path) {
        const Ref<Image> image = cell.transform().Find(path)->GetComponent<Image>();
        return image->isActiveAndEnabled() && static_cast<bool>(image->sprite());
    };

    UIUnitSelector& units = OnPanel<UIUnitSelector>();
    Reopen(units);
    const UIUnitSelectorElement& unitCell = *units.GetCurrentElement();
    ASSERT_EQ(unitCell.unitParam(), &unit);
    EXPECT_TRUE(IsTextVisible(Format("Lv.{0}", unit.GetLevel())));
    EXPECT_TRUE(pictured(unitCell, "Body/Gadget0"));
    EXPECT_TRUE(pictured(unitCell, "Body/Gadget1"));
    EXPECT_TRUE(shown(unitCell, "Body/New"));
    EXPECT_TRUE(shown(unitCell, "Body/Sp"));
    EXPECT_THAT(FindTextFaults(), testing::IsEmpty());

    // Bare claws show no gadget, and a unit that came for souls no star.
    unit.Equipment(nullptr, 0);
    unit.Equipment(nullptr, 1);
    unit._inst.clear();
    save().ClearUnitNewFlag();
    Reopen(units);
    EXPECT_FALSE(pictured(*units.GetCurrentElement(), "Body/Gadget0"));
    EXPECT_FALSE(shown(*units.GetCurrentElement(), "Body/New"));
    EXPECT_FALSE(shown(*units.GetCurrentElement(), "Body/Sp"));

    units.object().SetActive(false);
    // Emptying the unit's hands gave both swords back, so they are marked as held again to bring
    // the count to one left of three.
    swords.AddEquipment(unit._id, 0);
    swords.AddEquipment(unit._id, 1);
    UIGadgetSelector& gadgets = OnPanel<UIGadgetSelector>();
    gadgets.SetSelectedGadget(swords._id);
    Reopen(gadgets);
    const UIGadgetSelectorElement& gadgetCell = *gadgets.GetCurrentElement();
    ASSERT_EQ(gadgetCell.data(), &swords);
    EXPECT_TRUE(IsTextVisible("1/3"));
    EXPECT_TRUE(shown(gadgetCell, "Body/New"));
    EXPECT_TRUE(shown(gadgetCell, "Body/Sp"));
    EXPECT_EQ(gadgetCell.transform().Find("Body/Sp/Count")->GetComponent<Text>()->text(), "1");
    EXPECT_THAT(FindTextFaults(), testing::IsEmpty());
}

TEST_F(PickersTest, AGadgetIsDescribedByItsTraitsOrElseByWhatTheChartMeans) {
    Reopen(OnPanel<UIGadgetSelector>());
    UIGadgetDetail& detail = OnPanel<UIGadgetDetail>();
    const RadarChartPolygonUGUI& chart = *detail.GetComponentsInChildren<RadarChartPolygonUGUI>().back();

    // Three cases: the hammer has a trait and shows that; the sword has none, so the chart is
    // explained, with a weight and a filled chart; None is explained the same way but has neither
    // weight nor volume.
    for (const eGadgetType type : {eGadgetType::Hammer, eGadgetType::Sword, eGadgetType::None}) {
        detail.SetGadgetType(type);
        RunFrames(1);
        EXPECT_EQ(IsTextVisible("Takes both claws"), type == eGadgetType::Hammer);
        EXPECT_EQ(IsTextVisible("Reach: "), type != eGadgetType::Hammer);
        EXPECT_EQ(IsTextVisible("kg"), type != eGadgetType::None);
        EXPECT_EQ(chart.GetVolume(0) > 0, type != eGadgetType::None);
    }
}

TEST_F(PickersTest, OnTheTouchScreenATraitHasItsTouchWordingWhereItHasOneAndItsPlainOneElsewhere) {
    ControlManager::SetControlDevice(eControlDevice::Touch);
    Reopen(OnPanel<UIGadgetSelector>());
    UIGadgetDetail& detail = OnPanel<UIGadgetDetail>();
    detail.SetGadgetType(eGadgetType::Chainsaw);
    RunFrames(1);
    EXPECT_TRUE(IsTextVisible("Hold its button"));
    for (const eGadgetType type : {eGadgetType::Propeller, eGadgetType::ThreeSction, eGadgetType::Esword,
                                   eGadgetType::Psychic, eGadgetType::Excalibur}) {
        detail.SetGadgetType(type);
        RunFrames(1);
    }
    // Read after the loop, so it is the wording of the last gadget in the list that must be in
    // view.
    EXPECT_TRUE(IsTextVisible("let it loose"));
    // Most traits are said the same to a finger; none of them lacks its wording for it.
    for (int type = 0; type < ToInt(eGadgetType::Num); ++type) {
        detail.SetGadgetType(static_cast<eGadgetType>(type));
    }
    EXPECT_EQ(CountLogged("No data found"), 0);
    ControlManager::SetControlDevice(eControlDevice::Pad);
}

TEST_F(PickersTest, TheFiguresOfACreatureAndAGadgetCarryTheirUnits) {
    const auto figures = [](UIDetail& detail) {
        std::vector<std::string> texts;
        for (const Ref<TextLocalizerBase>& value :
             *detail.fieldList().Find("_textsValueDisp")->As<std::vector<Ref<TextLocalizerBase>>>()) {
            texts.push_back(value->text());
        }
        return texts;
    };
    using testing::MatchesRegex;

    Reopen(OnPanel<UIUnitSelector>());
    OnPanel<UICreatureDetail>().SetCreatureType(eCreatureType::Zwi);
    RunFrames(1);
    // MatchesRegex() has to match the whole text, so a missing unit or an extra decimal fails.
    EXPECT_THAT(
        figures(OnPanel<UICreatureDetail>()),
        ElementsAre(MatchesRegex("[0-9]+\\.[0-9]kg"), MatchesRegex("[0-9]+mm"), MatchesRegex("[0-9]+\\.[0-9]cm/s"),
                    MatchesRegex("[0-9]+\\.[0-9]cm/s"), MatchesRegex("[0-9]+\\.[0-9]deg/s"), MatchesRegex("[0-9]+cm")));
    EXPECT_THAT(FindTextFaults(), testing::IsEmpty());

    OnPanel<UIUnitSelector>().object().SetActive(false);
    Reopen(OnPanel<UIGadgetSelector>());
    UIGadgetDetail& detail = OnPanel<UIGadgetDetail>();
    GadgetParameter& bat = *GadgetDictionary::Instance()->GetGadgetInfo(eGadgetType::Bat)->parameter();
    // A swing too small to speak of reads as none.
    for (const auto& [low, high, swing] : {std::tuple{2.0f, 2.9f, "0°"}, {20.0f, 25.7f, "45°"}}) {
        // The swing is read from both angles: 20 + 25.7 = 45.7 shows as 45 and not 46, and 2 + 2.9
        // = 4.9 shows as 0. The panel takes the new angles when SetGadgetType() is called again.
        bat._lowAngle = low;
        bat._highAngle = high;
        detail.SetGadgetType(eGadgetType::Bat);
        RunFrames(1);
        EXPECT_THAT(figures(detail), ElementsAre(MatchesRegex("[0-9]+\\.[0-9][0-9]kg"), MatchesRegex("[0-9]+mm"),
                                                 MatchesRegex("[0-9]+\\.[0-9]"), swing, MatchesRegex("[0-9]+cm")));
    }
    EXPECT_THAT(FindTextFaults(), testing::IsEmpty());
}

TEST_F(PickersTest, TheSortButtonReordersTheCellsAndTheOrderIsKept) {
    const int older = save().AddNewUnit(eCreatureType::Lobster)._id;
    const int newer = save().AddNewUnit(eCreatureType::Zwi)._id;
    // The test brings its own label and puts it into the picker's field, so that the name of the
    // current order can be read back.
    const auto label =
        Spawn(R"({"components": {"Text": {}, "TextLocalizerString": {}}})")->GetComponent<TextLocalizerBase>();
    UIUnitSelector& picker = OnPanel<UIUnitSelector>();
    *picker.fieldList().Find("_sortText")->As<Ref<TextLocalizerBase>>() = label;
    // The lambda below takes an id from the unit of each cell, so there must be no cell for
    // nobody.
    picker.canSelectEmpty = false;
    PlayerPrefs::SetInt("sortUnit", ToInt(UIUnitSelector::eSort::SORT_NEWER));
    Reopen(picker);

    const auto shownIds = [&] {
        std::vector<int> ids;
        for (const auto& cell : picker.GetComponentsInChildren<UIUnitSelectorElement>()) {
            ids.push_back(cell->unitParam()->_id);
        }
        return ids;
    };
    EXPECT_THAT(shownIds(), ElementsAre(newer, older));
    // From newest first, one press goes on to oldest first, and the press also stores that order
    // for the next opening.
    Press(PadElement::FaceLeft);
    EXPECT_THAT(shownIds(), ElementsAre(older, newer));
    Reopen(picker);
    EXPECT_THAT(shownIds(), ElementsAre(older, newer));

    std::set<std::string> names;
    // NUM presses go once round: they must give NUM different names and end on the order they
    // started from, oldest first.
    for (int press = 0; press < ToInt(UIUnitSelector::eSort::NUM); ++press) {
        Press(PadElement::FaceLeft);
        names.insert(label->text());
    }
    EXPECT_THAT(names, testing::SizeIs(ToInt(UIUnitSelector::eSort::NUM)));
    EXPECT_THAT(shownIds(), ElementsAre(older, newer));
}

TEST_F(PickersTest, ADetailPanelThatOffersAModelLoadsItOnRequestAndDropsItAgain) {
    save().AddNewUnit(eCreatureType::Zwi);
    save().AddNewGadget(eGadgetType::Sword);
    // A model on show brings one enabled camera with it, so counting cameras tells whether it was
    // loaded and later dropped.
    const auto cameraCount = [] {
        return std::ranges::count_if(Scenes::FindAll<Camera>(true), &Camera::isActiveAndEnabled);
    };
    // The same call shows and hides. The count before it is the base, so cameras of the scene do
    // not matter: the first round expects one more, the second the base again.
    const auto toggleTwice = [&](UIDetail& detail) {
        *detail.fieldList().Find("modelViewer")->As<bool>() = true;
        const auto before = cameraCount();
        for (const bool shown : {true, false}) {
            detail.ShowModel();
            RunSeconds(1);
            EXPECT_EQ(detail.showModel(), shown);
            EXPECT_EQ(cameraCount(), before + (shown ? 1 : 0));
        }
    };

    Reopen(OnPanel<UIUnitSelector>());
    RunSeconds(1);
    OnPanel<UICreatureDetail>().SetCreatureType(eCreatureType::Zwi);
    toggleTwice(OnPanel<UICreatureDetail>());

    OnPanel<UIUnitSelector>().object().SetActive(false);
    Reopen(OnPanel<UIGadgetSelector>());
    OnPanel<UIGadgetDetail>().SetGadgetType(eGadgetType::Sword);
    toggleTwice(OnPanel<UIGadgetDetail>());
}

TEST_F(PickersTest, TheFaceUpButtonFoldsTheDetailsAwayAndBringsThemBackUpToDate) {
    save().AddNewUnit(eCreatureType::Lobster);
    UIUnitSelector& picker = OnPanel<UIUnitSelector>();
    *picker.fieldList().Find("_canHideDetail")->As<bool>() = true;
    Reopen(picker);
    UICreatureDetail& detail = *picker.creatureDetail();

    Press(PadElement::FaceUp);
    EXPECT_FALSE(detail.object().activeSelf());
    // Changed while folded away, so the panel is now out of date; unfolding must fill it again
    // from the cell under the cursor, which is the lobster's.
    detail.SetCreatureType(eCreatureType::Zwi);
    Press(PadElement::FaceUp);
    EXPECT_TRUE(detail.object().activeSelf());
    EXPECT_EQ(detail.creatureType(), eCreatureType::Lobster);

    // Split three ways there is no room for the panel, and the button leaves it alone.
    picker.splitCount = 3;
    Press(PadElement::FaceUp);
    EXPECT_TRUE(detail.object().activeSelf());
}

TEST_F(PickersTest, APanelCyclesWhoPlaysItsSlotAndTheKnockDownCount) {
    UISelectorElement& panel = *selector().GetElement(0);
    for (const eInputType type : {eInputType::Cpu, eInputType::Local}) {
        panel.ChangeInput();
        RunFrames(2);
        EXPECT_EQ(panel.GetPlayerInfo()->inputType, type);
    }

    panel.GetPlayerInfo()->knockDown = 0;
    for (const int count : {1, 2, 0}) {
        panel.KnockDownCount();
        EXPECT_EQ(panel.GetPlayerInfo()->knockDown, count);
    }
}

using DetailWidgetTest = MenuTest;

TEST_F(DetailWidgetTest, TheRadarChartStartsAtTheTopGoesClockwiseAndStopsAtItsEdge) {
    const auto chart = SpawnOnCanvas(R"({"components": {"UiRect": {"size": 200},
        "RadarChartPolygonUGUI": {"VerticesCount": 4, "Volumes": [3, 1]}}})")
                           ->GetComponent<RadarChartPolygonUGUI>();
    // Corner 1 gets a range of 2, so its volume of 1 reaches half of the radius of 100, to 50 on
    // the right. Corner 0 has volume 3 and stops at the edge, at 100. Corner 2 points down, and
    // -0.25 carries it through the middle to 25 above. Corner 3 was given no volume and stays at
    // 0.
    chart->SetRange(1, 2);
    chart->SetVolume(2, -0.25f);
    chart->Reflesh();

    const Vector3 corners[] = {{0, 100, 0}, {50, 0, 0}, {0, 25, 0}, {0, 0, 0}};
    for (int corner = 0; corner < std::ssize(corners); ++corner) {
        // A corner takes up three vertices in the mesh, and the second of them is the one
        // compared.
        const Vector2 drawn = chart->mesh().vertices.at(corner * 3 + 1).position;
        EXPECT_THAT((Vector3{drawn.x, drawn.y, 0}), IsNear(corners[corner]));
    }
}

TEST_F(DetailWidgetTest, ThePreviewButtonGetsAMirroredTabAndShowsOnlyWhileAGadgetIsDescribed) {
    const auto detail = SpawnOnCanvas(R"({"components": {"UIGadgetDetail": {"modelViewer": false, "_name": "Name",
        "_desc": "Trait", "_raderChart": "Chart", "_textsValueDisp": ["Value"], "modelViewButton": "Preview"}},
        "children": {
            "Name": {"components": {"Text": {}, "TextLocalizerString": {}}},
            "Trait": {"active": false, "components": {"Text": {}}},
            "Value": {"components": {"Text": {}, "TextLocalizerString": {}}},
            "Chart": {"components": {"UiRect": {"size": 100}, "RadarChartPolygonUGUI": {"VerticesCount": 1}}},
            "Preview": {"components": {"UiRect": {"size": 80}, "Button": {}}}}})")
                            ->GetComponent<UIGadgetDetail>();
    const Ref<SceneObject> preview = &detail->transform().Find("Preview")->object();
    // The description gives the button neither an offset nor a child: the detail panel moved it
    // down by 20 and added the tab, whose scale of -1 across mirrors it.
    EXPECT_EQ(UiRect::Of(*preview).offset(), (Vector2{0, -20}));
    ASSERT_EQ(preview->transform().childCount(), 1);
    EXPECT_THAT(preview->transform().child(0).localScale(), IsNear({-1, 1, 1}));
    EXPECT_FALSE(preview->activeSelf());

    detail->SetGadgetType(eGadgetType::Sword);
    RunFrames(2);
    EXPECT_TRUE(preview->activeSelf());
}

TEST_F(DetailWidgetTest, APendingGrowthValueIsColouredUntilItIsCleared) {
    const auto panel = SpawnOnCanvas(R"({"components": {"UIUnitParam": {"_element": "Row"}}, "children": {
        "Row": {"components": {"UIUnitParamElement": {"_label": "Label", "_value": "Value"}}, "children": {
            "Label": {"components": {"Text": {}, "TextLocalizerString": {}}},
            "Value": {"components": {"Text": {}, "TextLocalizerString": {}}}}}}})")
                           ->GetComponent<UIUnitParam>();
    const auto valueOf = [&](int row) { return panel->transform().child(row).Find("Value")->GetComponent<Text>(); };
    UnitParamForSave unit;
    panel->Reflesh(&unit);
    // Row 0 is the level, so parameter 0 stands in row 1. Four points above ten make level 5.
    panel->SetParam(0, 14);
    EXPECT_EQ(valueOf(0)->text(), "5");

    // 15 is above the 14 that is set and takes one colour, 13 is below it and takes the other.
    // Clearing must restore both the white and the number 14, as an override is a preview and not
    // a change.
    panel->SetParamOverride(0, 15);
    EXPECT_EQ(valueOf(1)->color(), UIUnitParamElement::plusOverrideColor);
    panel->SetParamOverride(0, 13);
    EXPECT_EQ(valueOf(1)->color(), UIUnitParamElement::minusOverrideColor);
    panel->ClearOverride(0);
    EXPECT_EQ(valueOf(1)->color(), Color::white);
    EXPECT_EQ(valueOf(1)->text(), "14");
}

TEST_F(DetailWidgetTest, ASplitPreviewUsesTheTwoHalfViews) {
    const auto views =
        SpawnOnCanvas(R"({"components": {"UIRTViewer": {"_images": ["Base", "One", "Two"]}}, "children": {
        "Base": {"components": {"RawImage": {}}}, "One": {"components": {"RawImage": {}}},
        "Two": {"components": {"RawImage": {}}}}})")
            ->GetComponent<UIRTViewer>();
    // Index 0 means another image after the split: the whole view uses Base, while two halves use
    // One and Two. Base must be off by then, which is why two images are found.
    const AssetRef<RenderTexture> whole = views->GetRenderTexture(0);
    views->SetSplitCount(2);
    const AssetRef<RenderTexture> first = views->GetRenderTexture(0);
    const AssetRef<RenderTexture> second = views->GetRenderTexture(1);

    const auto shown = views->GetComponentsInChildren<RawImage>();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(first, whole);
    EXPECT_EQ(shown[0]->texture(), first);
    EXPECT_EQ(shown[1]->texture(), second);
}

class ViewerTest : public GameTest {
protected:
    static constexpr int kLoadFrames = 10;

    // Counts the references held on the bundle of a creature, where 0 means that the viewer has
    // given it back.
    static int HoldsOn(eCreatureType type) {
        return Bundles::ReferenceCount(CreatureDictionary::Instance()->GetCreatureInfo(type)->assetBundleName());
    }
};

TEST_F(ViewerTest, OnlyTheLatestRequestIsShownAndTheOthersAreGivenBack) {
    ModelViewerCreature viewer(SceneObject::Create("Screen")->transform());
    viewer.LoadCreature(eCreatureType::Zwi);
    viewer.LoadGadget(eGadgetType::Sword, 0);
    viewer.LoadGadget(eGadgetType::Mace, 1);
    // The second round of requests comes a frame later, when the first may still be loading. The
    // sword was asked for under the Zwi and not again, so it has to move over to the lobster,
    // while None takes back the mace.
    RunFrames(1);
    viewer.LoadCreature(eCreatureType::Lobster);
    viewer.LoadGadget(eGadgetType::None, 1);
    RunFrames(kLoadFrames);

    EXPECT_EQ(viewer.currentViewModel->name(), "lobster_view");
    EXPECT_TRUE(viewer.currentEquip(0)->transform().IsUnder(viewer.currentViewModel->transform()));
    EXPECT_FALSE(viewer.currentEquip(1));
    EXPECT_EQ(HoldsOn(eCreatureType::Zwi), 0);

    viewer.LoadCreature(eCreatureType::Blue);
    // Cleared with the request just made: the model must not turn up later, and its bundle must be
    // given back too.
    viewer.ClearCreature();
    RunFrames(kLoadFrames);
    EXPECT_FALSE(viewer.currentViewModel);
    EXPECT_FALSE(viewer.viewCamera());
    EXPECT_EQ(HoldsOn(eCreatureType::Blue) + HoldsOn(eCreatureType::Lobster), 0);
}

TEST_F(ViewerTest, EveryKindKeepsTheGadgetsOfTheOneBeforeInItsClaws) {
    constexpr float kFarthestGrip = 12;
    ModelViewerCreature viewer(SceneObject::Create("Screen")->transform());
    // Asked for once, before there is any creature; the loop changes the creature alone, so the
    // gadgets have to be handed on from kind to kind.
    viewer.LoadGadget(eGadgetType::Frail, 0);
    viewer.LoadGadget(eGadgetType::Sword, 1);

    for (const auto& kind : CreatureDictionary::Instance()->creatureInfos()) {
        SCOPED_TRACE(EnumName(kind.pcType()));
        viewer.LoadCreature(kind.pcType());
        RunSeconds(4);
        EXPECT_GT(viewer.altColorsCount(), 1);
        for (const int hand : {0, 1}) {
            const Transform& gadget = viewer.currentEquip(hand)->transform();
            // The first distance ties the gadget to its parent, the second ties that grip to the
            // viewer's own place, so a gadget left behind with an old model is noticed.
            EXPECT_LT(Distance(gadget.position(), gadget.parent()->position()), 0.5f);
            EXPECT_LT(Distance(gadget.position(), viewer.position), kFarthestGrip);
        }
    }
}

/// In the menus a claw holds its gadget leaning outward, to one side of the face.
TEST_F(ViewerTest, AHeldGadgetKeepsToOneSideOfTheFace) {
    constexpr float kLeastShare = 0.06f;  // of the picture's width
    ModelViewerCreature viewer(SceneObject::Create("Screen")->transform());
    viewer.LoadGadget(eGadgetType::Knife, 0);
    viewer.LoadGadget(eGadgetType::Sword, 1);
    for (const auto& kind : CreatureDictionary::Instance()->creatureInfos()) {
        SCOPED_TRACE(EnumName(kind.pcType()));
        viewer.LoadCreature(kind.pcType());
        RunSeconds(4);
        const Camera& camera = *viewer.viewCamera();
        // The picture runs from 0 to 1 across. With the face at 0.5, a point passes below 0.44 or
        // above 0.56; the gadget's middle and its tip are both tried.
        const float face = camera.WorldToViewportPoint(viewer.currentViewModel->transform().Find("Body")->position()).x;
        for (const int hand : {0, 1}) {
            const Gadget& gadget = *viewer.currentEquip(hand)->GetComponent<Gadget>();
            for (const Vector3 point : {gadget.centerPosition(), gadget.tipPosition()}) {
                EXPECT_GT(std::abs(camera.WorldToViewportPoint(point).x - face), kLeastShare) << "hand " << hand;
            }
        }
    }
}

TEST_F(ViewerTest, AGadgetStaysInTheViewOfItsOwnCamera) {
    ModelViewerGadget viewer(SceneObject::Create("Screen")->transform());
    viewer.teamId = eTEAM_ID::UNDEF;
    for (const eGadgetType type : {eGadgetType::Knife, eGadgetType::Helberd}) {
        viewer.LoadGadget(type);
        EXPECT_TRUE(viewer.isLoading());
        RunSeconds(1);

        const Camera& camera = *viewer.viewCamera();
        const Vector3 tip = camera.WorldToViewportPoint(viewer.currentViewModel->GetComponent<Gadget>()->tipPosition());
        EXPECT_TRUE(tip.y > 0.5f && tip.y < 1) << tip.y;
        // A mask of one bit: the camera draws the model's own layer and nothing else, so a model
        // on layer 3 needs mask 8.
        EXPECT_EQ(camera.cullingMask(), 1u << viewer.currentViewModel->layer());
    }
}

}  // namespace
}  // namespace zentrox
