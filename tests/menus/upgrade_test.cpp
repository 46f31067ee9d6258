/*
 * Checks the upgrade page UIEnforce: its price arithmetic, changes made by direct calls, the same
 * page worked with a pad, and changes paid in SP through the account service. Raises and lowerings
 * stay pending on the page until Confirm, so the tests compare the pending values with the unit in
 * the save, its _ver and the balance of souls or SP. The account tests depend on their order: log
 * in, earn SP by a stage clear, buy the unit, select it, and only then open the page.
 */
#include "battle/campaign/stage_type.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scenes.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_inspection.h"
#include "framework/prefs/player_prefs.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"
#include "menus/details/ui_unit_param.h"
#include "menus/dialogs/currency_dialogs.h"
#include "menus/dialogs/ui_dialog_unlocked.h"
#include "menus/home/ui_home.h"
#include "menus/upgrade/ui_enforce.h"
#include "online/account/accounts.h"
#include "online/account/playfab_account.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/lobby/ui_network_waiting.h"
#include "tests/online/account/account_fixture.h"
#include "tests/support/menu_fixture.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {
namespace {

Savedata& save() { return SaveDataManager::Instance()->currentSavedata(); }

// Pins the price curve by worked cases. From level 1, one point costs 1000 and two cost 2183, so
// the step from level 2 costs 1183. Lowering gives back half, with the fraction dropped: from 52
// to 51 it is 1183 / 2 = 591, and from 52 to 50 it is (1183 + 1000) / 2 = 1091. An unchanged sum
// costs 0.
TEST(UpgradePriceTest, PointsCostMoreAtHigherLevelsAndRefundHalf) {
    struct Case {
        // current and next are sums of a unit's five values. A fresh unit with 10 in each stands
        // at 50 and level 1, and each further point raises sum and level by one.
        int level, current, next, souls;
    };
    for (const Case& price : {Case{1, 50, 51, 1000}, Case{1, 50, 52, 2183}, Case{10, 59, 60, 4063},
                              Case{3, 52, 51, 591}, Case{3, 52, 50, 1091}, Case{4, 53, 53, 0}}) {
        EXPECT_EQ(UIEnforce::GetConsumeSouls(price.level, price.current, price.next), price.souls)
            << price.level << ": " << price.current << " to " << price.next;
    }
}

TEST(UpgradePriceTest, AHeldDirectionRepeatsAfterAPauseAtMostOnceAFrame) {
    constexpr float kFrame = 1.0f / 60;
    UIEnforce::StayCounter counter;
    std::vector<float> steps;
    // Sixty frames make one second, which has room for steps at about 0.65, 0.80 and 0.95 s; a
    // fourth would fall at 1.10 s, after the loop.
    for (int frame = 1; frame <= 60; ++frame) {
        if (counter.Update(true, kFrame)) {
            steps.push_back(frame * kFrame);
        }
    }
    ASSERT_EQ(steps.size(), 3u);
    for (int step = 0; step < 3; ++step) {
        EXPECT_NEAR(steps[step], 0.65f + 0.15f * step, kFrame * 1.01f);
    }
    EXPECT_FALSE(counter.Update(false, 1.0f / 60));
    EXPECT_EQ(counter.count, 0);
}

/// The upgrade page of a save whose leader is a fresh unit.
class UpgradeTest : public AccountServerTest {
protected:
    // The values are set before the scene loads, so the page opens on them. Agility starts at 11,
    // one above the floor of 10, which makes the sum 51 and the level 2 and leaves one point that
    // can be taken off.
    void Open(int souls) {
        Start(MakeServer().url());
        SaveDataManager::Instance()->SetSouls(souls);
        UIHome::selectedUnitParam()->SetValue(PERSONALPARAM::AGILITY, 11);
        OpenScene("selector_home");
        UIHome::Instance()->OnSelectMenu(ToInt(eHomeMenu::Enforce));
        Settle(0.5f);
        page = Scenes::Find<UIEnforce>();
        ASSERT_TRUE(page && page->unit());
    }

    // Selects the row first, since IncrementValune acts on the selected one, and leaves it
    // selected. The points are only pending: the unit keeps its values until Confirm.
    void Raise(int param, int points) {
        page->UpdateParamIndex(param);
        for (int point = 0; point < points; ++point) {
            page->IncrementValune();
        }
    }

    Ref<UIEnforce> page;
};

TEST_F(UpgradeTest, SoulsPayForRaisesAndMovedPointsCostNothing) {
    Open(2500);
    UnitParamForSave& unit = *page->unit();
    Raise(0, 2);
    page->UpdateParamIndex(4);
    page->DecrementValue();
    // Only the first of the two lowerings counts, because the value stops at 10. Strength up two
    // and agility down one make the sum 52 against the stored 51, so one point is charged and 2500
    // - 1183 = 1317 souls remain.
    page->DecrementValue();
    EXPECT_TRUE(IsTextVisible("1183/2500")) << "one point at the stored level, 2";
    page->Confirm();
    EXPECT_EQ(SaveDataManager::Instance()->souls(), 1317);
    EXPECT_EQ(unit.GetValue(PERSONALPARAM::STRENGTH), 12);
    EXPECT_EQ(unit.GetValue(PERSONALPARAM::AGILITY), 10) << "never below 10";
    EXPECT_EQ(unit._ver, 1);

    Raise(1, 1);
    page->UpdateParamIndex(0);
    page->DecrementValue();
    page->Confirm();
    EXPECT_EQ(SaveDataManager::Instance()->souls(), 1317) << "one point moved to another costs nothing";
    EXPECT_EQ(unit._ver, 1) << "and changes nothing";

    // Reset puts the page back on the stored values, so the next raise starts from them and not
    // from the moved point. Two points from level 3 cost more than twice 1183, well over the 1317
    // left.
    page->Reset();
    Raise(2, 2);
    page->Confirm();
    EXPECT_TRUE(IsTextVisible("Not enough souls."));
    EXPECT_EQ(unit.GetValue(PERSONALPARAM::ENDURANCE), 10);
    EXPECT_EQ(SaveDataManager::Instance()->souls(), 1317);
}

std::string Focused() {
    const Ref<SceneObject> focused = UiEvents::focused();
    return focused ? focused->name() : "nothing";
}

TEST_F(UpgradeTest, APendingChangeLightsTheConfirmControlAndTheCursorNeverRestsBeforeTheRows) {
    Open(5000);
    Raise(1, 1);
    EXPECT_EQ(Focused(), "Confirm");
    page->DecrementValue();
    EXPECT_EQ(Focused(), "nothing") << "the value is back where it was";

    const Ref<uGuiPadSelection> cursor = page->GetComponent<uGuiPadSelection>();
    // An index of -1 stands before the first row. It still counts as being on the rows, and the
    // page itself brings the cursor to 0 within a few frames.
    cursor->SetCurrentIndex(-1);
    EXPECT_TRUE(page->selectedEnable()) << "only the back control is off the rows";
    Settle(0.1f);
    EXPECT_EQ(cursor->currentIndex(), 0);
    EXPECT_EQ(page->selectedParam(), 0);

    Raise(0, 1);
    // The last index is the back control, where the cursor may rest: after the same wait it has
    // not been moved to a row.
    cursor->SetCurrentIndex(cursor->GetLength(0) - 1);
    Settle(0.1f);
    EXPECT_FALSE(page->selectedEnable());
    EXPECT_EQ(cursor->currentIndex(), cursor->GetLength(0) - 1) << "the back control keeps the cursor";
    EXPECT_FALSE(IsTextVisible("1000/5000")) << "the price hides on the back control";
}

/// The upgrade page worked with a pad, over a save with a partner in the party.
class UpgradePadTest : public MenuTest {
protected:
    // The party and the souls must be in the save before the scene opens, so that the page comes
    // up with them. The unit pointers are compared by address with page->unit(), so the page has
    // to work on the save's own units and not on copies.
    void SetUp() override {
        MenuTest::SetUp();
        partner = save().GetUnit(StartSaveWithPartner());
        leader = save().GetUnit(save()._unitParams.front()._id);
        SaveDataManager::Instance()->SetSouls(10000);
        SaveDataManager::Instance()->Save();
        OpenScene("selector_home");
        RunSeconds(1);
        // The partner's kind is new to the shop, which the menu tells first.
        if (const Ref<UIDialogUnlocked> notice = Scenes::Find<UIDialogUnlocked>()) {
            notice->Decide();
            RunSeconds(0.5f);
        }
        UIHome::Instance()->OnSelectMenu(ToInt(eHomeMenu::Enforce));
        RunSeconds(0.5f);
        page = Scenes::Find<UIEnforce>();
        ASSERT_TRUE(page && page->unit() == leader);
    }

    // Keeps the button down across many frames, which the repeating steps need. The frames after
    // the release let the page see it, so that the next press counts as a new one.
    void Hold(PadElement button, float seconds) {
        QueueInput(input_events::PadChanged{0, button, 1});
        RunSeconds(seconds);
        QueueInput(input_events::PadChanged{0, button, 0});
        RunFrames(3);
    }

    static bool RaiseSounds() {
        return std::ranges::any_of(Scenes::FindAll<AudioSource>(), [](const Ref<AudioSource>& source) {
            return source->isPlaying() && source->clip() && source->clip()->id() == "sounds/system/power_up";
        });
    }

    Ref<UIEnforce> page;
    UnitParamForSave* leader = nullptr;
    UnitParamForSave* partner = nullptr;
};

TEST_F(UpgradePadTest, AHeldDirectionRepeatsAndTheShouldersTurnToThePartnerOnlyWhenNothingIsOverThePage) {
    EXPECT_TRUE(IsTextVisible("Other vosk")) << "the shoulders' hint, with a partner to turn to";
    EXPECT_TRUE(IsTextVisible("Skerrin")) << "the card of the unit whose values these are";
    Hold(PadElement::DPadRight, 1);
    EXPECT_EQ(page->nextValue(0), 14) << "one step at the press, then at 0.65, 0.80 and 0.95 s";

    Press(PadElement::RightShoulder);
    EXPECT_EQ(page->unit(), partner);
    EXPECT_TRUE(IsTextVisible("Riptide"));
    EXPECT_EQ(page->nextValue(0), 10) << "the leader's pending points are dropped";
    Press(PadElement::LeftShoulder);
    EXPECT_EQ(page->unit(), leader);
    EXPECT_EQ(leader->GetValue(PERSONALPARAM::STRENGTH), 10);
    EXPECT_EQ(SaveDataManager::Instance()->souls(), 10000) << "and nothing was charged";

    // While the account service is asked, its sign is over the page: an upload's answer applies to the unit it was
    // made for, so the shoulders must not turn the page to the other one meanwhile.
    const UINetworkWaiting::CancelAction wait = std::make_shared<const std::function<void()>>([] {});
    // Strength is raised to 11 before the sign goes up. The shoulder and the direction pressed
    // under the sign must both do nothing, so the page stays on the leader at 11 and not 12.
    Press(PadElement::DPadRight);
    UINetworkWaiting::Activate(wait, true);
    RunFrames(3);
    Press(PadElement::RightShoulder);
    Press(PadElement::DPadRight);
    EXPECT_EQ(page->unit(), leader);
    EXPECT_EQ(page->nextValue(0), 11);
    UINetworkWaiting::Deactivate(wait);
    RunFrames(3);

    // The one pending point is stored now: 10000 - 1000 = 9000 souls, and a sum of 51 makes the
    // level 2.
    Press(PadElement::FaceDown);
    EXPECT_EQ(leader->GetValue(PERSONALPARAM::STRENGTH), 11);
    EXPECT_EQ(SaveDataManager::Instance()->souls(), 9000);
    EXPECT_TRUE(RaiseSounds());
    EXPECT_TRUE(IsTextVisible("Lv.2"));
}

// Turns a request that answers by callback into a plain yes or no. The optional keeps "no answer
// yet" apart from "answered no", and it is read only after Await has seen it filled.
bool Succeeds(AccountTest& game, const std::function<void(ResultCallback)>& request) {
    std::optional<bool> result;
    request([&](bool success, std::string) { result = success; });
    return game.Await([&] { return result.has_value(); }) && *result;
}

// Waits for the home menu before choosing from it. The notice is closed inside the awaited
// condition, since it can come up at any poll, and isExists is asked before isReady because there
// may be no instance yet.
Ref<UIEnforce> OpenUpgrade(AccountTest& game) {
    SceneManager::LoadWithFade("selector_home");
    EXPECT_TRUE(game.Await([] {
        // The notice of the SP that a clear gave holds the menu back until the player closes it.
        if (const Ref<UIDialogItemGet> notice = UIDialogItemGet::Instance(); notice && notice->object().activeSelf()) {
            notice->Decide();
        }
        return UIHome::isExists() && UIHome::Instance()->isReady();
    }));
    UIHome::Instance()->OnSelectMenu(ToInt(eHomeMenu::Enforce));
    game.Settle(0.5f);
    return Scenes::Find<UIEnforce>();
}

using UpgradeAccountTest = AccountServerTest;

TEST_F(UpgradeAccountTest, AnSpUpgradeIsRefusedWithoutTheSpAndOtherwiseReachesASecondDataFolder) {
    const std::string url = MakeServer().url();
    constexpr const char* kPassword = "claws-and-legs-7";
    RunGame(gameFolder.path(), url, [&](AccountTest& game) {
        ASSERT_TRUE(game.LogIn());
        // The clear brings the balance to 105 SP and the unit costs 100. The 5 left are too few
        // for a raise at 10, which sets up the refusal below.
        ASSERT_TRUE(Succeeds(
            game, [](ResultCallback done) { Accounts::OnStageCleared(eStages::Beach, 9, 2, std::move(done)); }));
        ASSERT_TRUE(game.Await([] { return Accounts::spMoney() == 105; }));
        ASSERT_TRUE(Succeeds(game, [](ResultCallback done) { Accounts::BuyShopItem("VoskZwi", std::move(done)); }));
        ASSERT_TRUE(game.Await([] { return Accounts::spMoney() == 5; }));
        save().AfterLoad(true);
        UnitParamForSave& unit = *std::ranges::find_if(save()._unitParams, &UnitParamForSave::isSp);
        SaveDataManager::Instance()->SetCampaignSelectedUnit(0, unit._id);
        // The save goes to the cloud while dexterity is still 10, so an 11 seen after the download
        // in the second game can only have come from the account.
        ASSERT_TRUE(Succeeds(game, [&](ResultCallback done) {
            Accounts::UploadSavedata("upgrader", "upgrader@example.org", kPassword, std::move(done));
        }));

        const Ref<UIEnforce> page = OpenUpgrade(game);
        ASSERT_TRUE(page && page->unit() && page->unit()->isSp());
        page->UpdateParamIndex(3);
        page->IncrementValune();
        page->Confirm(ePurchaseType::Sp, "");  // 10 SP, of 5
        game.Settle(1);
        ASSERT_TRUE(game.Await([] { return !UINetworkWaiting::isActive(); }));
        // The raise waits for the account's answer, so a refusal leaves the unit and the balance
        // as they were. ElementsAre also demands that exactly one error was logged.
        EXPECT_EQ(page->unit()->GetValue(PERSONALPARAM::DEXTERITY), 10) << "the account refused, and nothing changed";
        EXPECT_EQ(Accounts::spMoney(), 5);
        EXPECT_THAT(game.Errors(), testing::ElementsAre(testing::HasSubstr("below the charge")));
        UIDialogNetwork::Instance()->Decide();

        ASSERT_TRUE(Succeeds(
            game, [](ResultCallback done) { Accounts::OnStageCleared(eStages::Beach, 8, 2, std::move(done)); }));
        ASSERT_TRUE(game.Await([] { return Accounts::spMoney() == 105; }));
        // No new raise is needed, because the refused point is still pending. This time 105 - 10 =
        // 95 SP remain.
        page->Confirm(ePurchaseType::Sp, "");
        ASSERT_TRUE(game.Await([&] { return page->unit()->GetValue(PERSONALPARAM::DEXTERITY) == 11; }));
        ASSERT_TRUE(game.Await([] { return Accounts::spMoney() == 95; }));
        EXPECT_EQ(SaveDataManager::Instance()->souls(), 0) << "paid in SP alone";

        // Strength goes up by one and dexterity down by one, so the sum is the stored one again
        // and _ver must stay at 1.
        page->UpdateParamIndex(0);
        page->IncrementValune();
        page->UpdateParamIndex(3);
        page->DecrementValue();
        page->Confirm();
        EXPECT_FALSE(UINetworkWaiting::isActive())
            << "a change that leaves the sum alone applies nothing, and uploads nothing";
        EXPECT_EQ(page->unit()->_ver, 1);
    });
    RunGame(serverFolder.path() / "second", url, [&](AccountTest& game) {
        ASSERT_TRUE(game.LogIn());
        ASSERT_TRUE(Succeeds(
            game, [&](ResultCallback done) { Accounts::DownloadSavedata("upgrader", kPassword, std::move(done)); }));
        const auto unit = std::ranges::find_if(save()._unitParams, &UnitParamForSave::isSp);
        ASSERT_NE(unit, save()._unitParams.end());
        EXPECT_EQ(unit->GetValue(PERSONALPARAM::DEXTERITY), 11) << "from the account, not from the older cloud save";
    });
}

// Plays the case where the service stores a change but the page never hears of it. The player may
// then confirm again in the other currency, and the change must be paid exactly once, in the
// currency first used.
TEST_F(UpgradeAccountTest, AChangeWhoseAnswerWasLostIsPaidOnceWhenConfirmedAgainTheOtherWay) {
    const std::string url = MakeServer().url();
    RunGame(gameFolder.path(), url, [&](AccountTest& game) {
        ASSERT_TRUE(game.LogIn());
        // The first clear pays for the unit and leaves 5 SP; the second, at another level, brings
        // the balance back to 105 for the raise.
        for (const int level : {9, 8}) {
            ASSERT_TRUE(Succeeds(game, [&](ResultCallback done) {
                Accounts::OnStageCleared(eStages::Beach, level, 2, std::move(done));
            }));
            ASSERT_TRUE(game.Await([] { return Accounts::spMoney() == 105; }));
            if (level == 9) {
                ASSERT_TRUE(
                    Succeeds(game, [](ResultCallback done) { Accounts::BuyShopItem("VoskZwi", std::move(done)); }));
                ASSERT_TRUE(game.Await([] { return Accounts::spMoney() == 5; }));
            }
        }
        save().AfterLoad(true);
        UnitParamForSave& unit = *std::ranges::find_if(save()._unitParams, &UnitParamForSave::isSp);
        SaveDataManager::Instance()->SetCampaignSelectedUnit(0, unit._id);
        SaveDataManager::Instance()->SetSouls(10000);
        const Ref<UIEnforce> page = OpenUpgrade(game);
        ASSERT_TRUE(page && page->unit() == &unit);

        // The upload that a confirm makes reaches the service, and its answer never reaches the page.
        const auto lost = [&](const std::string& params, int version, int sp) {
            std::optional<bool> stored;
            AccountTest::client().service().RunCloudScript(
                {.functionName = "UpdateCustomDataInventory",
                 .functionParameter = R"({"ItemInstanceId":")" + unit._inst + R"(","Data":{"status":"{\"_params\":[)" +
                                      params + R"(],\"_ver\":)" + std::to_string(version) + R"(}"},"Sp":)" +
                                      std::to_string(sp) + "}"},
                [&](const services::RunCloudScriptResult& result) { stored = !result.error; },
                [&](const services::ServiceError&) { stored = false; });
            ASSERT_TRUE(game.Await([&] { return stored.has_value(); }));
            ASSERT_TRUE(*stored);
        };
        // The sign goes once the answer has been dealt with. A dialog left open would still lie
        // over the page at the next confirm, so it is closed here.
        const auto confirm = [&](ePurchaseType currency) {
            page->Confirm(currency, "");
            ASSERT_TRUE(game.Await([] { return !UINetworkWaiting::isActive(); }));
            game.Settle(0.2f);
            if (UIDialogNetwork::Instance()->object().activeSelf()) {
                UIDialogNetwork::Instance()->Decide();
            }
        };

        // Paid in SP, then confirmed in souls: the souls are not taken too; confirmed in SP, the raise is made at
        // no further charge.
        page->UpdateParamIndex(3);
        page->IncrementValune();
        // The service now holds 11 at version 1 and has taken 10 SP, while the page still has the
        // raise pending over 10.
        lost("10,10,10,11,10", 1, 10);
        confirm(ePurchaseType::Normal);
        EXPECT_EQ(unit.GetValue(PERSONALPARAM::DEXTERITY), 10);
        EXPECT_EQ(SaveDataManager::Instance()->souls(), 10000);
        EXPECT_THAT(game.Errors(), testing::ElementsAre(testing::HasSubstr("paid with 10 SP")));
        confirm(ePurchaseType::Sp);
        EXPECT_EQ(unit.GetValue(PERSONALPARAM::DEXTERITY), 11);
        EXPECT_EQ(SaveDataManager::Instance()->souls(), 10000);
        EXPECT_EQ(Accounts::spMoney(), 95);

        // Paid in souls, then confirmed in SP: the SP would pay nothing; confirmed in souls, the souls pay.
        page->IncrementValune();
        // The same the other way round: version 2 is stored with a charge of 0 SP. Souls are kept
        // in the save, so none have been taken yet.
        lost("10,10,10,12,10", 2, 0);
        confirm(ePurchaseType::Sp);
        EXPECT_EQ(unit.GetValue(PERSONALPARAM::DEXTERITY), 11);
        EXPECT_EQ(Accounts::spMoney(), 95);
        EXPECT_THAT(game.Errors(), testing::ElementsAre(testing::HasSubstr("paid in souls")));
        confirm(ePurchaseType::Normal);
        EXPECT_EQ(unit.GetValue(PERSONALPARAM::DEXTERITY), 12);
        // The price goes by the unit before this raise: its sum is 51 and its level 2, so the
        // point costs 1183 and 8817 souls remain.
        EXPECT_EQ(SaveDataManager::Instance()->souls(), 10000 - 1183);
        EXPECT_EQ(Accounts::spMoney(), 95);
        EXPECT_EQ(unit._ver, 2);
    });
}

}  // namespace
}  // namespace zentrox
