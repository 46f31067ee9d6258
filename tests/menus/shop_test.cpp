/*
 * Plays the home menu's shop, its sell page and its advert button, and checks the save data, the
 * account's balance and the text on screen. A purchase runs from a line of the list to the shop's
 * dialog, where a currency is chosen and confirmed. Souls and units live in the save data, which
 * tests change directly; SP belongs to the account, so tests that spend it log in first and wait
 * with Await for the answer. Settle or a few frames must pass between steps, so that dialogs and
 * counters can follow. The later groups of tests are aliases of the same fixture.
 */
#include <set>

#include "battle/campaign/stage_type.h"
#include "battle/levels/level_dictionary.h"
#include "creatures/creature_dictionary.h"
#include "engine/input/input_queue.h"
#include "engine/scene/scenes.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_inspection.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/save/save_data_manager.h"
#include "framework/util/behavior_action.h"
#include "menus/details/ui_creature_detail.h"
#include "menus/details/ui_gadget_detail.h"
#include "menus/dialogs/currency_dialogs.h"
#include "menus/dialogs/ui_dialog.h"
#include "menus/home/ui_home.h"
#include "menus/shop/ui_play_ads.h"
#include "menus/shop/ui_sell.h"
#include "menus/shop/ui_shop.h"
#include "menus/shop/ui_souls.h"
#include "menus/shop/ui_sp_money_paid.h"
#include "menus/shop/ui_sp_or_money.h"
#include "net/network_manager.h"
#include "online/account/accounts.h"
#include "online/account/playfab_account.h"
#include "publisher/plexcore_ad_screen.h"
#include "publisher/publisher_settings.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/lobby/ui_network_waiting.h"
#include "tests/online/account/account_fixture.h"
#include "tests/support/scripted_transport.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {
namespace {

// Hands out the current save data by reference, so whatever a test adds or unlocks through it is
// what the shop works on.
Savedata& save() { return SaveDataManager::Instance()->currentSavedata(); }

/// The home menu's shop, open on the vosks' tab.
class ShopScreenTest : public AccountServerTest {
protected:
    // Gives the fixture a server before any scene opens. It does not log in; tests that need an
    // account call LogIn themselves.
    void SetUp() override { Start(MakeServer().url()); }

    Ref<UIShop> OpenShop(int souls) {
        // The amount is set before the scene opens, so that the counters begin at it and do not
        // count up to it during the test.
        SaveDataManager::Instance()->SetSouls(souls);
        OpenScene("selector_home");
        UIHome::Instance()->OnSelectMenu(ToInt(eHomeMenu::Shop));
        Settle(0.3f);
        Scenes::FindByName("Pages/Shop")->transform().Find("Store")->object().SetActive(true);
        Settle(0.3f);
        const Ref<UIShop> shop = Scenes::Find<UIShop>();
        // SetCreature is called on the opened shop, so every test starts from the same tab and the
        // same list.
        shop->SetCreature();
        Settle(0.3f);
        return shop;
    }

    // Returns the first line for the type, or null if the list has none. Buy and most tests use
    // the result unchecked, so the type asked for must be on the tab that is open.
    static Ref<UIShopElement> Row(const UIShop& shop, eCreatureType type) {
        for (const Ref<UIShopElement>& row : shop.GetComponentsInChildren<UIShopElement>()) {
            if (row->creatureType == type) {
                return row;
            }
        }
        return nullptr;
    }

    /// Chooses the line, then a currency, and pays.
    Ref<UISpOrMoney> Buy(UIShop& shop, eCreatureType type, ePurchaseType currency) {
        Row(shop, type)->Selected();
        Settle(0.3f);
        // The chooser is looked up only after the line is selected and has settled, because
        // selecting the line is what opens the dialog.
        const Ref<UISpOrMoney> chooser = shop.dialog()->GetComponentInChildren<UISpOrMoney>();
        // Any currency other than Sp is paid in souls.
        currency == ePurchaseType::Sp ? chooser->SelectSp() : chooser->SelectNormal();
        chooser->Decide();
        // This wait is enough for souls, which are taken from the save data. A payment in SP may
        // still be under way when the chooser is returned, so callers wait for its result
        // themselves.
        Settle(0.3f);
        return chooser;
    }

    // Confirms the network dialog, where refusals appear. The shop's own dialog is a different
    // object and stays as it is.
    static void Close() { UIDialogNetwork::Instance()->Decide(); }

    void Press(Key key) {
        // Press and release are queued with frames in between, so that they are not both handled
        // in the same frame.
        QueueInput(input_events::KeyChanged{key, true});
        RunFrames(3);
        QueueInput(input_events::KeyChanged{key, false});
        RunFrames(3);
    }

    /// A finger on the control that shows these words.
    void Tap(const std::string& words) {
        const std::optional<Vector2> point = FindTapPoint(words);
        // A failed assertion here leaves only this helper; the test itself goes on after the call.
        ASSERT_TRUE(point) << words;
        QueueInput(input_events::FingerChanged{0, TouchPhase::Began, *point});
        RunFrames(3);
        // The finger is lifted at the point where it came down, which makes this a tap and not a
        // drag.
        QueueInput(input_events::FingerChanged{0, TouchPhase::Ended, *point});
        RunFrames(3);
    }

    /// With every vosk unlocked.
    Ref<UIShop> UnlockedShop(int souls) {
        const Ref<UIShop> shop = OpenShop(souls);
        const CreatureDictionary& creatures = *CreatureDictionary::Instance();
        for (int index = 0; index < creatures.creatureCount(); ++index) {
            save().UnlockCreature(creatures.GetCreatureInfoByIndex(index).pcType());
        }
        // The lines were made while the vosks were still locked, so the tab is set again to take
        // up the unlocks.
        shop->SetCreature();
        Settle(0.3f);
        return shop;
    }

    // Keeps the lines whose button can be used, which leaves out the locked ones, since the cursor
    // passes over those.
    static std::vector<Ref<UIShopElement>> ShownRows(const UIShop& shop) {
        std::vector<Ref<UIShopElement>> rows = shop.GetComponentsInChildren<UIShopElement>();
        std::erase_if(rows, [](const Ref<UIShopElement>& row) { return !row->button()->interactable(); });
        return rows;
    }
};

TEST_F(ShopScreenTest, AHundredthVoskCanBeBoughtAndThenTheLimitIsToldAsNinetyNine) {
    const Ref<UIShop> shop = OpenShop(5000);
    // Fills the save up to one short of MAX_UNIT without spending souls, so the next purchase
    // lands exactly on the limit.
    while (std::ssize(save()._unitParams) < UIShop::MAX_UNIT - 1) {
        save().AddNewUnit(eCreatureType::Zwi);
    }
    Buy(*shop, eCreatureType::Zwi, ePurchaseType::Normal);
    EXPECT_EQ(std::ssize(save()._unitParams), UIShop::MAX_UNIT);

    // With the list full, choosing the line brings up the notice in place of the question about
    // payment.
    Row(*shop, eCreatureType::Zwi)->Selected();
    Settle(0.3f);
    EXPECT_TRUE(IsTextVisible("You can keep at most 99 vosks. Sell one to make room."));
    EXPECT_FALSE(IsTextVisible("How will you pay"));
    // Confirming the notice must buy nothing: the count stays, and the souls stay at 5000 - 1500 =
    // 3500 from the one purchase.
    shop->dialog()->Decide();
    Settle(0.3f);
    EXPECT_EQ(std::ssize(save()._unitParams), UIShop::MAX_UNIT);
    EXPECT_EQ(SaveDataManager::Instance()->souls(), 3500);
}

TEST_F(ShopScreenTest, OnlyTheFirstVoskBoughtInAShopClearsTheNewMarks) {
    const Ref<UIShop> shop = OpenShop(5000);
    // Adds a unit that is older than both purchases, so there is something whose mark the first
    // purchase has to clear.
    save().AddNewUnit(eCreatureType::Zwi);
    const auto isNew = [](const UnitParamForSave& unit) { return HasFlag(unit._flags, eUnitFlags::New); };
    Buy(*shop, eCreatureType::Zwi, ePurchaseType::Normal);
    Buy(*shop, eCreatureType::Zwi, ePurchaseType::Normal);
    std::vector<bool> marks;
    for (const UnitParamForSave& unit : save()._unitParams) {
        marks.push_back(isNew(unit));
    }
    ASSERT_GE(marks.size(), 3u);
    // The last two entries are the purchases. The first cleared every mark before it; the second
    // cleared none, or the first purchase would have lost its own.
    EXPECT_TRUE(std::none_of(marks.begin(), marks.end() - 2, std::identity{})) << "those from before the first";
    EXPECT_THAT(std::vector<bool>(marks.end() - 2, marks.end()), testing::ElementsAre(true, true));
    EXPECT_EQ(SaveDataManager::Instance()->souls(), 2000);
}

TEST_F(ShopScreenTest, RightStepsToTheOtherTabThenTheBackControlAndATabComesBackWhereItWasLeft) {
    const Ref<UIShop> shop = UnlockedShop(0);
    const Ref<uGuiPadSelection> list = shop->GetComponent<uGuiPadSelection>();
    const Ref<uGuiPadSelection> back = shop->transform().Find("BackMenu")->GetComponent<uGuiPadSelection>();
    // Four presses of Down from the first line end on index 4, so at least five usable lines are
    // needed.
    ASSERT_GT(ShownRows(*shop).size(), 4u);
    EXPECT_EQ(shop->column(), UIShop::eTab::Creature);
    for (int row = 0; row < 4; ++row) {
        Press(Key::Down);
    }
    EXPECT_EQ(list->currentIndex(), 4);

    // Right goes from the vosks' tab to the back control and from there to the gadgets' tab; Left
    // takes the same way back. The list and the back control each have their own pad selection and
    // only one of them is enabled at a time, so that a key does not move both.
    Press(Key::Right);
    EXPECT_EQ(shop->column(), UIShop::eTab::Back);
    EXPECT_FALSE(list->enabled());
    EXPECT_TRUE(back->enabled());
    Press(Key::Right);
    EXPECT_EQ(shop->column(), UIShop::eTab::Weapon);
    EXPECT_TRUE(list->enabled());
    EXPECT_FALSE(back->enabled());
    Press(Key::Left);
    Press(Key::Left);
    EXPECT_EQ(shop->column(), UIShop::eTab::Creature);
    // Both tabs share this one selection, so index 4 has to be remembered for the vosks' tab and
    // put back on the return.
    EXPECT_EQ(list->currentIndex(), 4);
}

// The cursor passes over locked lines, so the keys must still bring every line into view: with every gadget locked,
// and with only the first and the last unlocked, where the cursor then lands on the last.
TEST_F(ShopScreenTest, DownBringsEveryLockedLineIntoViewOnTheWayPastIt) {
    const Ref<UIShop> shop = OpenShop(0);
    const Ref<uGuiPadSelection> list = shop->GetComponent<uGuiPadSelection>();
    // Sets the gadgets' tab again, so that unlocks made since the last call count, and returns its
    // lines. Inactive line objects are dropped, as they show nothing on this tab.
    const auto lines = [&] {
        shop->SetGadget();
        Settle(0.3f);
        std::vector<Ref<UIShopElement>> rows = shop->GetComponentsInChildren<UIShopElement>();
        std::erase_if(rows, [](const Ref<UIShopElement>& row) { return !row->object().activeSelf(); });
        return rows;
    };
    const auto name = [](const UIShopElement& row) {
        return row.transform().Find("Line/Body/Name")->GetComponent<Text>()->text();
    };
    // Returns the names that never came into view. It looks once before the first press and again
    // after each, and strikes out what it sees. The number of presses is capped at two more than
    // the number of lines, so a list that does not scroll ends the loop and gives back the names
    // that stayed hidden.
    const auto unseenAfterPresses = [&](const std::vector<Ref<UIShopElement>>& rows, Key key) {
        std::set<std::string> unseen;
        for (const Ref<UIShopElement>& row : rows) {
            unseen.insert(name(*row));
        }
        const auto look = [&] { std::erase_if(unseen, [](const std::string& words) { return IsTextVisible(words); }); };
        look();
        for (size_t press = 0; press < rows.size() + 2 && !unseen.empty(); ++press) {
            Press(key);
            look();
        }
        return unseen;
    };

    std::vector<Ref<UIShopElement>> rows = lines();
    ASSERT_GT(rows.size(), 8u);
    ASSERT_TRUE(std::ranges::none_of(rows, [](const auto& row) { return row->button()->interactable(); }));
    // The last line must start out of view, or the presses of Down would prove nothing; the same
    // goes for the first line before the presses of Up.
    EXPECT_FALSE(IsTextVisible(name(*rows.back())));
    EXPECT_TRUE(unseenAfterPresses(rows, Key::Down).empty());
    // With every line locked, the index ends one past the last line, whose own index is the number
    // of lines less one.
    EXPECT_EQ(list->currentIndex(), std::ssize(rows));
    EXPECT_FALSE(IsTextVisible(name(*rows.front())));
    EXPECT_TRUE(unseenAfterPresses(rows, Key::Up).empty());

    save().UnlockGadget(rows.front()->gadgetType);
    save().UnlockGadget(rows.back()->gadgetType);
    rows = lines();
    // The cursor was left elsewhere by the presses of Up, so it is put on the first line, now
    // unlocked, before Down is tried again.
    list->SetCurrentIndex(0);
    list->Select(rows.front()->button());
    Settle(0.1f);
    ASSERT_TRUE(rows.front()->button()->interactable() && rows.back()->button()->interactable());
    EXPECT_TRUE(unseenAfterPresses(rows, Key::Down).empty());
    // The helper stops as soon as every name has been seen, which can be before the cursor reaches
    // the last line. Up to three more presses bring it there.
    for (int press = 0; press < 3 && list->currentSelectable() != rows.back()->button(); ++press) {
        Press(Key::Down);
    }
    EXPECT_EQ(list->currentSelectable(), rows.back()->button());
}

TEST_F(ShopScreenTest, AFirstTapOnALineOnlyMovesTheCursorAndASecondOpensTheQuestion) {
    const Ref<UIShop> shop = UnlockedShop(100000);
    const std::vector<Ref<UIShopElement>> rows = ShownRows(*shop);
    ASSERT_GT(rows.size(), 1u);
    const Ref<uGuiPadSelection> list = shop->GetComponent<uGuiPadSelection>();
    ASSERT_EQ(list->currentSelectable(), rows[0]->button());

    // The second line is used because the cursor already stands on the first, where one tap would
    // not show the difference between moving and opening.
    const std::string name = rows[1]->transform().Find("Line/Body/Name")->GetComponent<Text>()->text();
    Tap(name);
    EXPECT_EQ(list->currentSelectable(), rows[1]->button());
    EXPECT_FALSE(shop->dialog()->object().activeSelf());
    Tap(name);
    EXPECT_TRUE(shop->dialog()->object().activeSelf());
}

TEST_F(ShopScreenTest, ASecondChangeOfTheSoulsFinishesTheFirstCountAndCountsOnFromItsEnd) {
    OpenShop(0);
    const Ref<UISouls> counter = UISouls::InstanceIfExist();
    const auto amount = [&] { return counter->transform().Find("Amount")->GetComponent<Text>()->text(); };
    int ends = 0;
    // Counts how often a count is reported as finished, with the counter itself as the
    // subscription's owner.
    counter->onChangeValueEnd.Subscribe(counter.get(), [&ends] { ++ends; });

    SaveDataManager::Instance()->SetSouls(500);
    RunFrames(3);
    EXPECT_TRUE(IsTextVisible("+500"));
    // The second change comes while the first count is still running. The shown value jumps to
    // 500, so the new difference is 200 - 500 = -300 and not the distance from some value in
    // between.
    SaveDataManager::Instance()->SetSouls(200);
    RunFrames(1);
    EXPECT_EQ(counter->shownValue(), 500) << "the first count ended on its target";
    EXPECT_TRUE(IsTextVisible("-300"));
    EXPECT_FALSE(IsTextVisible("+500"));
    RunFrames(3);
    // A few frames later the number must be on its way from 500 down to 200, without having passed
    // below its target.
    EXPECT_GE(std::stoi(amount()), 200);
    EXPECT_LT(std::stoi(amount()), 500);
    RunSeconds(1.2f);
    EXPECT_EQ(amount(), "200");
    EXPECT_EQ(counter->shownValue(), 200);
    // The extra wait leaves room for a late report, so that a second one, from the count that was
    // cut short, would be noticed.
    RunSeconds(2.5f);
    EXPECT_EQ(ends, 1) << "only the count that ran to its end";
}

TEST_F(ShopScreenTest, TheChooserOffersWhatIsPricedAndRefusesWhatTheSoulsDoNotCover) {
    ASSERT_TRUE(LogIn());
    const Ref<UIShop> shop = OpenShop(400);
    ASSERT_TRUE(Await([] { return Accounts::spMoney() == 0; }));
    const Ref<UIDialogShop> dialog = shop->dialog();
    // The dialog has not been opened yet at this point, so the search is told to include inactive
    // children.
    const Ref<UISpOrMoney> chooser = dialog->GetComponentInChildren<UISpOrMoney>(true);
    const auto shown = [&](const char* option) { return chooser->transform().Find(option)->object().activeSelf(); };
    const auto souls = [&] { return chooser->transform().Find("Normal/Body/Price")->GetComponent<Text>(); };
    const Ref<Button> buy = dialog->transform().Find("Box/Buttons/Buy")->GetComponent<Button>();
    std::vector<ePurchaseType> paid;
    // Opens the dialog without going through a line and sets both prices by hand. The action that
    // would pay is replaced by one that only notes the currency, so paid tells whether Decide let
    // the payment through and no souls change hands.
    const auto arm = [&](int spPrice, int soulPrice) {
        dialog->object().SetActive(true);
        Settle(0.1f);
        chooser->SetPrice(spPrice, soulPrice);
        chooser->_bothAction = {chooser.get(),
                                [&paid](ePurchaseType currency, std::string) { paid.push_back(currency); }};
    };

    // An SP price of 0 takes that option away. Souls are then the only choice and are chosen at
    // once, so the buy button can be used without a further step.
    arm(0, 500);
    EXPECT_FALSE(shown("Sp"));
    EXPECT_EQ(chooser->selectMode(), UISpOrMoney::eSelectMode::Normal);
    EXPECT_TRUE(buy->object().activeSelf() && buy->interactable());
    // The text gives the price over the souls owned, and red marks that 400 do not cover 500. The
    // button stays usable; it is Decide that refuses, with a notice and without calling the
    // action.
    EXPECT_EQ(souls()->text(), "500/400");
    EXPECT_EQ(souls()->color(), Color::red);
    chooser->Decide();
    Settle(0.3f);
    EXPECT_TRUE(IsTextVisible("Not enough souls."));
    EXPECT_TRUE(paid.empty());
    Close();

    // A negative price is an amount the player receives: -591 is shown as "+591" in white, and 400
    // souls are no hindrance to it.
    arm(0, -591);
    EXPECT_EQ(souls()->text(), "+591");
    EXPECT_EQ(souls()->color(), Color::white);
    chooser->Decide();
    EXPECT_THAT(paid, testing::ElementsAre(ePurchaseType::Normal));

    // With both prices set neither option is chosen beforehand, so the player has to pick a
    // currency before the buy button appears.
    arm(10, 1000);
    EXPECT_TRUE(shown("Sp") && shown("Normal"));
    EXPECT_EQ(chooser->selectMode(), UISpOrMoney::eSelectMode::None);
    EXPECT_FALSE(buy->object().activeSelf() && buy->interactable()) << "until an option is chosen";
    chooser->SelectSp();
    RunFrames(2);
    EXPECT_TRUE(buy->object().activeSelf() && buy->interactable());
    // Moving the focus to the other option takes back the choice of SP but does not choose souls
    // in its place, so the buy button goes away again.
    UiEvents::SetFocused(chooser->transform().Find("Normal")->object());
    RunFrames(2);
    EXPECT_EQ(chooser->selectMode(), UISpOrMoney::eSelectMode::None) << "moving away unchooses it";
    EXPECT_FALSE(buy->object().activeSelf() && buy->interactable());
}

TEST_F(ShopScreenTest, SoulsBuyACreatureUntilTheyRunShortAndTheShortageChangesNothing) {
    const Ref<UIShop> shop = OpenShop(2000);
    const int units = std::ssize(save()._unitParams);
    Buy(*shop, eCreatureType::Zwi, ePurchaseType::Normal);
    EXPECT_EQ(std::ssize(save()._unitParams), units + 1);
    EXPECT_EQ(SaveDataManager::Instance()->souls(), 500);
    // One was bought here, so the other was in the save from the start.
    EXPECT_TRUE(IsTextVisible("Owned:2"));
    // Waits until the counter has come to rest on 500, so the second attempt does not run into a
    // count still under way.
    ASSERT_TRUE(Await([] { return UISouls::InstanceIfExist()->shownValue() == 500; }, 5));

    // The price is 1500, as 2000 became 500, so the remaining souls fall short and neither the
    // units nor the souls may change.
    Buy(*shop, eCreatureType::Zwi, ePurchaseType::Normal);
    EXPECT_TRUE(IsTextVisible("Not enough souls."));
    EXPECT_EQ(std::ssize(save()._unitParams), units + 1);
    EXPECT_EQ(SaveDataManager::Instance()->souls(), 500);
}

TEST_F(ShopScreenTest, SpBuysThroughTheAccountAndTooLittleIsRefusedHereAndThere) {
    ASSERT_TRUE(LogIn());
    const Ref<UIShop> shop = OpenShop(0);
    const int units = std::ssize(save()._unitParams);

    Buy(*shop, eCreatureType::Zwi, ePurchaseType::Sp);
    EXPECT_TRUE(IsTextVisible("Not enough SP: the price is 100 SP, and you have 0 SP."));
    // A refusal is a notice to close, not a question.
    EXPECT_TRUE(FindTapPoint("Close"));
    EXPECT_FALSE(FindTapPoint("Yes"));
    Close();
    EXPECT_EQ(std::ssize(save()._unitParams), units);
    EXPECT_FALSE(Accounts::HasCreature(eCreatureType::Zwi));

    bool paid = false;
    // Clearing a stage is how these tests earn SP. Both the callback and the new balance of 105
    // are awaited, because a purchase tried before the balance arrives would be refused.
    ASSERT_TRUE(Accounts::OnStageCleared(eStages::Beach, 9, 2, [&](bool, std::string) { paid = true; }));
    ASSERT_TRUE(Await([&] { return paid && Accounts::spMoney() == 105; }));
    // The refused purchase left the shop's dialog open, so it is closed before the line is chosen
    // again.
    shop->dialog()->Deactivate();
    Settle(0.3f);
    Buy(*shop, eCreatureType::Zwi, ePurchaseType::Sp);
    // The unit is added only once the account has answered, so the count is awaited and not read
    // straight after Buy.
    ASSERT_TRUE(Await([&] { return std::ssize(save()._unitParams) == units + 1; }));
    // A unit paid for in SP carries a non-empty _inst and is also known to the account, whose
    // balance falls from 105 to 5.
    EXPECT_FALSE(save()._unitParams.back()._inst.empty());
    EXPECT_TRUE(Accounts::HasCreature(eCreatureType::Zwi));
    ASSERT_TRUE(Await([] { return Accounts::spMoney() == 5; }));
}

TEST_F(ShopScreenTest, ALineShortOfSoulsIsRedAndRefusedUnlessItCanBePaidInSp) {
    const Ref<UIShop> shop = OpenShop(400);
    const Ref<UIShopElement> row = Row(*shop, eCreatureType::Zwi);
    const Ref<Text> price = row->transform().Find("Line/Body/Price/Amount")->GetComponent<Text>();
    // spPriceValue is set before SetPrice, because the colour that SetPrice gives the line depends
    // on it. With no SP price, 400 souls against 500 make the line red, and it is refused before
    // the dialog opens.
    row->spPriceValue = 0;
    row->SetPrice(500);
    EXPECT_EQ(price->color(), Color::red);
    row->Selected();
    Settle(0.3f);
    EXPECT_TRUE(IsTextVisible("Not enough souls."));
    EXPECT_FALSE(shop->dialog()->object().activeSelf());
    Close();
    Settle(0.3f);

    // The souls are as short as before. The SP price alone lifts the refusal, although the test
    // has given the player no SP; whether the balance suffices is a matter for the later payment.
    row->spPriceValue = 100;
    row->SetPrice(500);
    EXPECT_EQ(price->color(), Color::white) << "the line can be bought for SP";
    row->Selected();
    Settle(0.3f);
    EXPECT_TRUE(IsTextVisible("How will you pay for Skerrin?"));
    EXPECT_FALSE(IsTextVisible("Not enough souls."));
}

TEST_F(ShopScreenTest, ThePurchaseDialogShowsSpAndRpApartInPlaceOfTheirSum) {
    ASSERT_TRUE(LogIn());
    const Ref<UIShop> shop = OpenShop(0);
    bool paid = false;
    ASSERT_TRUE(Accounts::OnStageCleared(eStages::Beach, 9, 2, [&](bool, std::string) { paid = true; }));
    ASSERT_TRUE(Await([&] { return paid && Accounts::spMoney() == 105; }));
    // The panel is hidden through its group's opacity and not by being switched off, so the tests
    // read 0 and 1 from the UiGroup. The counter with the sum is visible exactly when the panel is
    // not.
    const Ref<SceneObject> panel = shop->transform().Find("Paid")->object();
    const auto opacity = [&] { return panel->GetComponent<UiGroup>()->opacity(); };
    const auto shows = [&](const char* row) { return panel->transform().Find(row)->GetComponent<Text>()->text(); };
    const Ref<UISpMoney> sum = shop->transform().Find("Counters/Sp")->GetComponent<UISpMoney>();
    Settle(0.3f);
    EXPECT_EQ(opacity(), 0);
    EXPECT_TRUE(sum->isVisible);

    Row(*shop, eCreatureType::Zwi)->Selected();
    Settle(0.3f);
    EXPECT_EQ(opacity(), 1);
    EXPECT_FALSE(sum->isVisible);
    EXPECT_EQ(shows("Sp/Amount"), "105");
    EXPECT_EQ(shows("Rp/Amount"), "0");
    // Marked as the counters mark their currencies, with no code beside the amounts.
    const auto mark = [&](const char* path) {
        return shop->transform().Find(path)->GetComponent<Image>()->sprite()->id();
    };
    EXPECT_EQ(mark("Paid/Sp/Mark"), mark("Counters/Sp/Mark"));
    EXPECT_NE(mark("Paid/Rp/Mark"), mark("Counters/Sp/Mark"));
    EXPECT_NE(mark("Paid/Rp/Mark"), mark("Counters/Souls/Mark"));
    for (const Ref<Text>& text : panel->GetComponentsInChildren<Text>()) {
        // The pattern has to match the whole text, so a letter or a sign next to the digits would
        // fail.
        EXPECT_THAT(text->text(), testing::MatchesRegex("[0-9]+"));
    }

    shop->dialog()->Deactivate();
    Settle(0.5f);
    EXPECT_EQ(opacity(), 0);
    EXPECT_TRUE(sum->isVisible);
}

TEST_F(ShopScreenTest, TheDetailPanelDescribesTheLineUnderTheCursorOfItsOwnTab) {
    const Ref<UIShop> shop = OpenShop(0);
    const Ref<UICreatureDetail> creatures = shop->GetComponentInChildren<UICreatureDetail>(true);
    const Ref<UIGadgetDetail> gadgets = shop->GetComponentInChildren<UIGadgetDetail>(true);
    const UiRect& list = UiRect::Of(shop->transform().Find("List")->object());
    // The margin is noted while no detail panel is open; every later state with the panel closed
    // must come back to exactly this value.
    const float fullMargin = list.margin().right;
    ASSERT_FALSE(creatures->object().activeSelf());

    shop->SwitchDetail();
    Settle(0.2f);
    EXPECT_TRUE(creatures->object().activeSelf());
    EXPECT_FALSE(gadgets->object().activeSelf());
    EXPECT_EQ(creatures->creatureType(), eCreatureType::Zwi);
    EXPECT_GT(list.margin().right, fullMargin) << "the lines make room for it";
    const std::vector<Ref<UIShopElement>> rows = shop->GetComponentsInChildren<UIShopElement>();
    ASSERT_GT(rows.size(), 1u);
    // The second line must be of another type than the first, or the change of the described
    // creature would go unnoticed.
    ASSERT_NE(rows[1]->creatureType, eCreatureType::Zwi);
    shop->OnChangeCreature(1);
    EXPECT_EQ(creatures->creatureType(), rows[1]->creatureType);

    // Changing the tab closes the open panel and gives the lines their full width back. The
    // gadgets' panel does not open by itself; it needs its own SwitchDetail, and a second one
    // closes it.
    shop->SetGadget();
    Settle(0.2f);
    EXPECT_FALSE(creatures->object().activeSelf()) << "a tab hides the other kind's panel";
    EXPECT_EQ(list.margin().right, fullMargin);
    shop->SwitchDetail();
    Settle(0.2f);
    EXPECT_TRUE(gadgets->object().activeSelf());
    shop->SwitchDetail();
    Settle(0.2f);
    EXPECT_FALSE(gadgets->object().activeSelf());
    EXPECT_EQ(list.margin().right, fullMargin);
}

TEST_F(ShopScreenTest, AStorePurchaseInFlightBlocksASecond) {
    ASSERT_TRUE(LogIn());
    const Ref<UIShop> shop = OpenShop(0);
    bool paid = false;
    ASSERT_TRUE(Accounts::OnStageCleared(eStages::Beach, 9, 2, [&](bool, std::string) { paid = true; }));
    ASSERT_TRUE(Await([&] { return paid && Accounts::spMoney() == 105; }));
    const int units = std::ssize(save()._unitParams);

    Row(*shop, eCreatureType::Zwi)->Selected();
    Settle(0.3f);
    const Ref<UISpOrMoney> chooser = shop->dialog()->GetComponentInChildren<UISpOrMoney>();
    chooser->SelectSp();
    // The two calls follow each other with no frame in between, so the second arrives before the
    // first can have been answered. The locked waiting screen marks the time in which it must be
    // ignored.
    chooser->SpBuy();
    chooser->SpBuy();
    EXPECT_TRUE(UINetworkWaiting::isActiveAndLocked());
    ASSERT_TRUE(Await([&] { return !UINetworkWaiting::isActive(); }));
    // Leaves time for a second answer, so that a second unit would show up in the count below.
    Settle(1);
    EXPECT_EQ(std::ssize(save()._unitParams), units + 1);
    EXPECT_EQ(Accounts::spMoney(), 5);
}

}  // namespace
}  // namespace zentrox

namespace zentrox {
namespace {

using SellTest = ShopScreenTest;

TEST_F(SellTest, ASaleRefundsHalfTheValueAndFreesTheUnitsPieces) {
    OpenShop(0);
    const Ref<UISell> sell = Scenes::FindByName("Pages/Shop")->GetComponentInChildren<UISell>(true);
    UnitParamForSave& unit = save().AddNewUnit(eCreatureType::Blue);
    unit.SetValue(PERSONALPARAM::STRENGTH, 12);  // level 3
    GadgetParamForSave& katanas = save().AddNewGadget(eGadgetType::Katana);
    unit.Equipment(&katanas, 1);
    // The ids are copied now, because the unit, and with it the reference to it, is gone after the
    // sale.
    const int unitId = unit._id;
    const int entryId = katanas._id;
    // The page is shown only after the unit and its gadget are in the save, so it opens with both.
    sell->object().SetActive(true);
    Settle(0.3f);

    // The sum is done in whole numbers: 1000 + 1183 = 2183, halved to 1091, and with 1125 that
    // makes 2216, the amount named in the question.
    EXPECT_EQ(UISell::UnitPrice(unit), 1125 + (1000 + 1183) / 2);
    sell->OnSelectedUnit(&unit);
    Settle(0.3f);
    EXPECT_TRUE(IsTextVisible("Sell Riptide for 2216 souls?"));
    Scenes::FindByName("SellQuestion")->GetComponent<UIDialog>()->Decide();
    Settle(0.3f);
    EXPECT_FALSE(save().GetUnit(unitId));
    EXPECT_EQ(SaveDataManager::Instance()->souls(), 2216);
    ASSERT_TRUE(save().GetGadget(entryId));
    EXPECT_EQ(save().GetGadget(entryId)->leftCount(), 1) << "the sold unit's hand gave its piece back";
    // The next unit takes over the freed id. Had the gadget still noted that id as its holder, the
    // new unit would appear to be equipped with the katanas, which the next check rules out.
    EXPECT_EQ(save().AddNewUnit(eCreatureType::Blue)._id, unitId);
    EXPECT_EQ(save().GetGadget(entryId)->equipedCount(), 0) << "a unit that reuses the id holds nothing";

    sell->OnSelectedGadget(save().GetGadget(entryId));
    Settle(0.3f);
    Scenes::FindByName("SellQuestion")->GetComponent<UIDialog>()->Decide();
    Settle(0.3f);
    EXPECT_FALSE(save().GetGadget(entryId));
    // The katanas bring 800 on top of the 2216 from the unit, 3016 in all.
    EXPECT_EQ(SaveDataManager::Instance()->souls(), 2216 + 800);
}

TEST_F(SellTest, ThePartyCannotBeSoldAndStorePiecesGoLast) {
    OpenShop(0);
    const Ref<UISell> sell = Scenes::FindByName("Pages/Shop")->GetComponentInChildren<UISell>(true);
    sell->object().SetActive(true);
    Settle(0.3f);
    const Ref<uGuiPadSelection> menu = sell->GetComponent<uGuiPadSelection>();
    // Entry (0, 0) leads to the units and (0, 1) to the gadgets. Each can be used only while there
    // is something of its kind that may be sold, and units of the party do not count.
    EXPECT_FALSE(menu->GetSelectable(0, 0)->interactable()) << "only the party's unit";
    EXPECT_FALSE(menu->GetSelectable(0, 1)->interactable()) << "no gadgets";

    GadgetParamForSave& knives = save().AddNewGadget(eGadgetType::Knife);
    knives._count = 3;
    // Three pieces with one entry in _inst mean that two are ordinary and one came from the store.
    knives._inst = {"from-the-store"};
    // The gadget was added while the page was already open, so the page has to be told to work out
    // again which entries can be used.
    sell->RefleshInterective();
    EXPECT_TRUE(menu->GetSelectable(0, 1)->interactable());
    // Two sales take the count from 3 to 2 and then to 1, and the store's entry stays both times,
    // so the ordinary pieces are used up first.
    for (const int left : {2, 1}) {
        sell->OnSelectedGadget(&knives);
        Scenes::FindByName("SellQuestion")->GetComponent<UIDialog>()->Decide();
        Settle(0.3f);
        EXPECT_EQ(knives._count, left);
        EXPECT_THAT(knives._inst, testing::ElementsAre("from-the-store"));
    }
}

}  // namespace
}  // namespace zentrox

namespace zentrox {
namespace {

TEST(AdvertButtonTest, TheCountdownRoundsUpToWholeSeconds) {
    // 61.2 seconds round up to 62, which is one minute and two seconds. A whole number stays as it
    // is: 245 is 4 * 60 + 5.
    EXPECT_EQ(UIPlayAds::SecToMin(61.2), "01:02");
    EXPECT_EQ(UIPlayAds::SecToMin(245), "04:05");
}

using AdvertTest = ShopScreenTest;

TEST_F(AdvertTest, TheButtonCountsTheViewsLeftAndThenWaitsForTheirReset) {
    ASSERT_TRUE(LogIn());
    OpenScene("selector_home");
    Settle(0.5f);
    const Ref<UIPlayAds> advert = Scenes::Find<UIPlayAds>();
    ASSERT_TRUE(advert);
    EXPECT_TRUE(IsTextVisible("Left today: 3/3"));

    int answers = 0;
    for (int view = 0; view < 3; ++view) {
        // The button's question, then our own advert, watched to its end.
        advert->onFinished = [&answers](bool granted) { answers += granted; };
        // Play first asks, and the advert starts only when the question is confirmed, so Decide
        // has to come before the screen is looked for.
        advert->Play();
        UIDialogNetwork::Instance()->Decide();
        const Ref<plexcore::PlexcoreAdScreen> screen = plexcore::PlexcoreAdScreen::Instance();
        ASSERT_TRUE(screen && screen->isPlaying());
        // Runs half a second past the advert's length, so that it counts as watched to the end
        // before it is closed.
        RunSeconds(plexcore::PublisherSettings::Get().advertSeconds + 0.5f);
        screen->Close();
        ASSERT_TRUE(Await([&] { return answers == view + 1; }));
        Settle(0.2f);
        if (view == 0) {
            EXPECT_TRUE(IsTextVisible("Left today: 2/3"));
            // After the first view two are left, so the button must stay usable; it is switched
            // off only when none remain.
            EXPECT_TRUE(advert->GetComponent<Button>()->interactable());
        }
    }
    ASSERT_TRUE(Await([] { return Accounts::GetAdInfo("NormalAd")->PlacementViewsRemaining == 0; }));
    Settle(0.2f);
    EXPECT_FALSE(advert->GetComponent<Button>()->interactable());
    const double left = Accounts::GetAdInfo("NormalAd")->PlacementViewsResetMinutesSec.value_or(0);
    // The label may have been drawn a moment before the time left is read here, so it can still
    // show one second more. Either text is accepted.
    EXPECT_TRUE(IsTextVisible(UIPlayAds::SecToMin(left)) || IsTextVisible(UIPlayAds::SecToMin(left + 1)));
    EXPECT_FALSE(IsTextVisible("Left today:")) << "the countdown stands in place of the views left";
    TakeErrors();
}

TEST_F(AdvertTest, WhileOnlineTheButtonOnlySaysThatAdvertsAreOff) {
    ASSERT_TRUE(LogIn());
    OpenScene("selector_home");
    Settle(0.5f);
    const Ref<UIPlayAds> advert = Scenes::Find<UIPlayAds>();
    ASSERT_TRUE(advert);
    // The scripted transport must be in place before StartHost, so that the manager counts as
    // online without a real connection.
    NetworkManager::Instance()->UseTransport(std::make_unique<ScriptedTransport>());
    NetworkManager::Instance()->StartHost("room", {}, eGameMode::Versus, false, true, "");
    ASSERT_TRUE(NetworkManager::isOnline());

    advert->Play();
    Settle(0.2f);
    // The text is fetched by its key, so the check does not depend on the wording.
    EXPECT_TRUE(IsTextVisible(Localization::Get("UI_AD_DISABLED")));
    const Ref<plexcore::PlexcoreAdScreen> screen = plexcore::PlexcoreAdScreen::Instance();
    // It is as good if the advert screen was never made as if it exists and is not playing.
    EXPECT_FALSE(screen && screen->isPlaying()) << "no advert plays";
    EXPECT_EQ(Accounts::GetAdInfo("NormalAd")->PlacementViewsRemaining, std::optional<int>(3))
        << "and no view is counted";
}

}  // namespace
}  // namespace zentrox

namespace zentrox {
namespace {

using LockedShopTest = ShopScreenTest;

TEST_F(LockedShopTest, ALockedLineNamesTheStagesThatBringIt) {
    const Ref<UIShop> shop = OpenShop(0);
    Ref<UIShopElement> locked;
    for (const Ref<UIShopElement>& row : shop->GetComponentsInChildren<UIShopElement>()) {
        // A line will do only if it is locked and at least one stage unlocks it, because the first
        // of those stages is read below.
        if (!row->button()->interactable() && !LevelDictionary::Instance()->GetUnlockStage(row->creatureType).empty()) {
            locked = row;
            break;
        }
    }
    ASSERT_TRUE(locked);
    // Called directly, because the button of a locked line cannot be pressed.
    locked->OnLocked();
    Settle(0.3f);
    const auto stages = LevelDictionary::Instance()->GetUnlockStage(locked->creatureType);
    // Only the first stage is looked for, so the check holds whether one stage or several bring
    // the creature.
    EXPECT_TRUE(IsTextVisible("Unlocked in: " + stages.front()._name));
}

}  // namespace
}  // namespace zentrox

namespace zentrox {
namespace {

using ReceivedSpTest = ShopScreenTest;

TEST_F(ReceivedSpTest, TheHomeMenuTellsOfSpReceivedOnceBeforeItsNotices) {
    ASSERT_TRUE(LogIn());
    bool paid = false;
    // The SP is earned before the home scene opens, so the menu finds it waiting and has to tell
    // of it on arrival.
    ASSERT_TRUE(Accounts::OnStageCleared(eStages::Beach, 9, 2, [&](bool, std::string) { paid = true; }));
    ASSERT_TRUE(Await([&] { return paid && Accounts::spMoney() == 105; }));
    OpenScene("selector_home");
    Settle(0.5f);
    EXPECT_TRUE(IsTextVisible("You received SP!"));
    EXPECT_TRUE(IsTextVisible("105"));
    EXPECT_FALSE(UIHome::Instance()->isReady()) << "it waits for the notice";
    // The menu becomes ready only after the notice is confirmed, so whatever waits for isReady
    // comes after it.
    UIDialogItemGet::Instance()->Decide();
    ASSERT_TRUE(Await([] { return UIHome::Instance()->isReady(); }, 5));

    // The scene is loaded a second time with the balance unchanged; SP that was already told of
    // must not be announced again.
    OpenScene("selector_home");
    Settle(0.5f);
    EXPECT_FALSE(IsTextVisible("You received SP!")) << "once";
}

}  // namespace
}  // namespace zentrox
