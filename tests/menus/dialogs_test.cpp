/*
 * Exercises the dialogs, the network waiting sign and the network message banner, mostly by
 * recording which callbacks ran and in what order. Tests pass callbacks that append to a shared
 * list of notes and compare the whole list at the end, so a callback that runs twice, or one that
 * should have stayed silent, shows up as an extra entry. Some dialogs are reached through their
 * singleton, others are built from a small scene description on the canvas.
 */
#include "creatures/creature_dictionary.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_inspection.h"
#include "framework/localization/localization_data.h"
#include "framework/save/unlock_info.h"
#include "menus/dialogs/currency_dialogs.h"
#include "menus/dialogs/ui_dialog_unlocked.h"
#include "online/account/accounts.h"
#include "online/account/playfab_account.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/lobby/ui_network_message.h"
#include "screens/lobby/ui_network_waiting.h"
#include "tests/support/menu_fixture.h"

namespace zentrox {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;
using testing::Not;

class DialogsTest : public MenuTest {
protected:
    // Keeps its own copy of the text but only a pointer to the fixture, so the callback must not
    // run after the test has ended.
    Callback<> Note(std::string what) {
        return [this, what] { notes.push_back(what); };
    }

    // The shared pointer is the handle of a wait as well as its cancel action: a test passes the
    // same pointer to Activate and later to Deactivate. Two calls with the same text give two
    // different handles.
    UINetworkWaiting::CancelAction Wait(std::string what) {
        return std::make_shared<const std::function<void()>>(Note(std::move(what)));
    }

    // Builds the smallest object the dialog can run on: the component under its own name, with its
    // fields pointing at child objects by name. The extra fields are spliced in directly after the
    // icon entry, so a non-empty value has to begin with a comma. The Amount child is there for a
    // dialog whose extra fields refer to it.
    template <class Dialog>
    Ref<Dialog> SpawnDialog(const std::string& name, const std::string& fields = "") {
        const std::string components =
            '"' + name + R"(": {"_text": "Message", "_decideButton": "Decide", "_icon": "Icon")" + fields + "}";
        return SpawnOnCanvas(R"({"components": {)" + components + R"(}, "children": {
            "Message": {"components": {"Text": {}, "TextLocalizerString": {}}},
            "Decide": {"components": {"Button": {}}},
            "Icon": {"components": {"Image": {}}},
            "Amount": {"components": {"Text": {}, "TextLocalizerString": {}}}}})")
            ->template GetComponent<Dialog>();
    }

    // Filled by the callbacks in the order they ran; it is not cleared within a test, so a final
    // comparison covers everything since the start.
    std::vector<std::string> notes;
};

TEST_F(DialogsTest, AQuestionIsAnsweredOnceAndANoticeNeverRunsAnOldCancelAction) {
    UIDialog& dialog = *UIDialogNetwork::Instance();
    // Presses the button twice in a row: the second press falls on a dialog that has just been
    // answered and must not run the callback again. The waits let the dialog finish opening before
    // the presses and finish closing before the check.
    const auto answer = [&](PadElement button) {
        RunSeconds(0.3f);
        Press(button);
        Press(button);
        RunSeconds(0.3f);
        EXPECT_FALSE(UIDialogNetwork::isActive());
    };

    dialog.Put("Sure?", Note("yes"), Note("no"));
    answer(PadElement::FaceDown);
    // The last argument starts the cursor on the second choice, so the same button that answered
    // yes above now answers no.
    dialog.Put("Sure?", Note("yes"), Note("no"), 1);
    answer(PadElement::FaceDown);
    dialog.Put("Sure?", Note("yes"), Note("back"));
    answer(PadElement::FaceRight);

    // Put after a question whose cancel action would note "back". The cancel button on this notice
    // has to note "closed" instead, which shows that nothing is left of the earlier question.
    dialog.PutConfirm("Done", Note("closed"));
    RunSeconds(0.3f);
    EXPECT_THAT(VisibleTexts(), ElementsAre("Done", "Close"));
    answer(PadElement::FaceRight);
    EXPECT_THAT(notes, ElementsAre("yes", "no", "back", "closed"));
    // One log line for each of the three questions; the notice has a different text and is not
    // counted.
    EXPECT_EQ(CountLogged("Dialog:Sure?"), 3);
}

TEST_F(DialogsTest, InJapaneseTheDecideButtonKeepsALabelThatSuitsAQuestionAndANotice) {
    LocalizationData::Entity()->ChangeLanguage(AvailableLanguage::Japanese);
    // Gives the change of language two frames to take effect before the dialog's labels are filled
    // in.
    RunFrames(2);
    UIDialog& dialog = *UIDialogNetwork::Instance();
    dialog.PutConfirm("Done", Note("closed"));
    RunSeconds(0.3f);
    // The language's change also shows the save sign for a moment.
    EXPECT_THAT(VisibleTexts(), AllOf(IsSupersetOf({"Done", "OK"}), Not(Contains("はい"))));
    // The notice is closed first, as the question reuses the same dialog instance.
    Press(PadElement::FaceRight);
    RunSeconds(0.3f);
    dialog.Put("Sure?", Note("yes"), Note("no"));
    RunSeconds(0.3f);
    EXPECT_THAT(VisibleTexts(), IsSupersetOf({"Sure?", "OK", "いいえ"}));
}

TEST_F(DialogsTest, TheUnlockNoticeListsEachNewThingOnce) {
    const Ref<UIDialogUnlocked> dialog = SpawnDialog<UIDialogUnlocked>("UIDialogUnlocked");
    UnlockInfo unlocks;
    // With nothing new there is nothing to show, and the return value says so.
    EXPECT_FALSE(dialog->ShowUnlocked(unlocks, true));

    unlocks.UnlockCreature(eCreatureType::Lobster);
    unlocks.UnlockGadget(eGadgetType::Katana);
    ASSERT_TRUE(dialog->ShowUnlocked(unlocks, true));
    EXPECT_TRUE(IsTextVisible(CreatureDictionary::Instance()->GetCreatureName(eCreatureType::Lobster) + ", "));
    // Showing the notice also marks the unlocks as seen, so asking again would find nothing new.
    EXPECT_FALSE(unlocks.hasNew());
}

TEST_F(DialogsTest, TheReserveSignStaysUpWhateverIsPressed) {
    const Ref<UIDialogReserve> sign = SpawnDialog<UIDialogReserve>("UIDialogReserve");
    EXPECT_FALSE(UIDialogReserve::isActive());

    UIDialogReserve::Instance()->PutConfirm("Wait", Note("closed"));
    // Both ways of closing are called directly on the sign, so the result does not depend on which
    // button is selected. Neither may close it or run the callback.
    sign->Decide();
    sign->Back();
    EXPECT_TRUE(UIDialogReserve::isActive());
    EXPECT_THAT(notes, testing::IsEmpty());
}

TEST_F(DialogsTest, TheGiftNoticeOpensOnceForSpReceivedAndConsumesEvenAnEmptyGift) {
    const Ref<UIDialogItemGet> notice =
        SpawnDialog<UIDialogItemGet>("UIDialogItemGet", R"(, "_spSprite": "ui/art/glow", "_spmoneyText": "Amount")");
    EXPECT_FALSE(UIDialogItemGet::Instance()->Check(Note("closed")));

    PlayfabAccount& account = *Accounts::client();
    // A gift of 0 opens no notice, yet it is taken off the account; otherwise it would stay
    // pending after this check.
    account.AddItemGet(0);
    EXPECT_FALSE(notice->Check(Note("closed")));
    EXPECT_FALSE(account.GetItemGetInfo(false));

    account.AddItemGet(120);
    ASSERT_TRUE(notice->Check(Note("closed")));
    EXPECT_FALSE(account.GetItemGetInfo(false));
    RunSeconds(0.3f);
    EXPECT_TRUE(IsTextVisible("120"));
    const Ref<Image> icon = notice->GetComponentInChildren<Image>(true);
    EXPECT_TRUE(icon->isActiveAndEnabled());

    // A gift that arrives while the notice is open is refused but stays pending on the account,
    // unlike the gift of 0 above. Its callback is dropped, so closing the notice notes just
    // "closed".
    account.AddItemGet(50);
    EXPECT_FALSE(notice->Check(Note("again")));
    EXPECT_TRUE(account.GetItemGetInfo(true));
    notice->Decide();
    EXPECT_THAT(notes, ElementsAre("closed"));
}

TEST_F(DialogsTest, APurchaseClosesTheShopDialogUnlessTheCloseIsSkipped) {
    const Ref<UIDialogShop> dialog = SpawnDialog<UIDialogShop>("UIDialogShop", R"(, "_skipdeactivate": true)");
    // The scene description gives the dialog no chooser, so one is made here and put into the
    // field by name.
    const Ref<UISpOrMoney> chooser = Make<UISpOrMoney>();
    *dialog->fieldList().Find("_spOrMoney")->As<Ref<UISpOrMoney>>() = chooser;
    const auto buy = [this](ePurchaseType, std::string id) { notes.push_back(id); };

    // A second price of 0 means there is no choice between two currencies, so the chooser gets no
    // action. With 100 it does.
    dialog->BuyBoth("Bat", 0, "bat", 0, buy, nullptr);
    EXPECT_FALSE(chooser->_bothAction);
    dialog->BuyBoth("Bat", 0, "bat", 100, buy, nullptr);
    // The skip holds for one purchase: the first leaves the dialog open and the second closes it.
    // Both still reach the buy callback, hence "bat" twice.
    for (const bool staysOpen : {true, false}) {
        chooser->_bothAction(ePurchaseType::Normal, "bat");
        EXPECT_EQ(dialog->isActiveAndEnabled(), staysOpen);
    }
    EXPECT_THAT(notes, ElementsAre("bat", "bat"));
}

TEST_F(DialogsTest, TheWaitingSignStaysForTheLastWaitAndCancelsAllUnlessOneBlocks) {
    const auto blocking = Wait("blocking");
    const auto plain = Wait("plain");
    UINetworkWaiting::Activate(blocking, true);
    UINetworkWaiting::Activate(plain, false);
    // Ending the blocking wait does not unlock the sign while the plain one remains, so the press
    // that follows cancels nothing and adds no note.
    UINetworkWaiting::Deactivate(blocking);
    RunFrames(3);
    Press(PadElement::FaceRight);
    EXPECT_TRUE(UINetworkWaiting::isActiveAndLocked());
    UINetworkWaiting::Deactivate(plain);
    EXPECT_FALSE(UINetworkWaiting::isActive());

    // Ends another wait from inside a cancel action, which changes the set of waits while it is
    // being cancelled. The action of that other wait still has to run, and only once.
    const auto endsTheNext = std::make_shared<const std::function<void()>>([&] {
        notes.emplace_back("first");
        UINetworkWaiting::Deactivate(plain);
    });
    // The last entry is an empty handle: a wait without an action, which cancelling has to end
    // without calling anything.
    for (const auto& wait : {endsTheNext, plain, {}}) {
        UINetworkWaiting::Activate(wait, false);
    }
    RunFrames(3);
    Press(PadElement::FaceRight);
    EXPECT_THAT(notes, ElementsAre("first", "plain"));
    EXPECT_FALSE(UINetworkWaiting::isActive());
}

TEST_F(DialogsTest, TheSignsWayBackComesOnlyOnceABlockingWaitHasClosedItAndEachRegistrationEndsAlone) {
    const Ref<SceneObject> giveUp = UINetworkWaiting::Instance()->transform().Find("GiveUp")->object();
    const auto blocking = Wait("blocking");
    const auto plain = Wait("plain");
    const auto later = Wait("later");
    UINetworkWaiting::Activate(blocking, true);
    UINetworkWaiting::Activate(plain, false);
    UINetworkWaiting::Deactivate(blocking);
    UINetworkWaiting::Activate(later, false);
    EXPECT_FALSE(giveUp->activeSelf()) << "the sign stays locked while it is up";
    // Two calls that must change nothing: cancelling a locked sign, and ending a wait with an
    // empty handle that was not registered.
    UINetworkWaiting::Instance()->CancelAll();
    UINetworkWaiting::Deactivate({});
    EXPECT_TRUE(UINetworkWaiting::isActive()) << "neither a locked sign's way back nor an unknown end ends a wait";
    UINetworkWaiting::Deactivate(plain);
    UINetworkWaiting::Deactivate(later);
    EXPECT_FALSE(UINetworkWaiting::isActive());

    Accounts::StartLogin();
    // Two registrations of one handle are counted separately. The first Deactivate takes away one,
    // and CancelAll below finds the other, so "plain" is noted once and not twice.
    UINetworkWaiting::Activate(plain, false);
    UINetworkWaiting::Activate(plain, false);
    EXPECT_TRUE(giveUp->activeInHierarchy());
    UINetworkWaiting::Deactivate(plain);
    EXPECT_TRUE(UINetworkWaiting::isActive()) << "the same wait, registered twice, ends twice";
    ASSERT_TRUE(Accounts::loginExec());
    UINetworkWaiting::Instance()->CancelAll();
    EXPECT_FALSE(UINetworkWaiting::isActive());
    EXPECT_FALSE(Accounts::loginExec()) << "the login stops waiting with the sign";
    EXPECT_THAT(notes, ElementsAre("plain"));
}

TEST_F(DialogsTest, OnlyALastingMessageSurvivesASceneChangeAndItsTimerIsReal) {
    UINetworkMessage::Instance()->Set("Waiting for the host", UINetworkMessage::MessageType::Scene);
    EXPECT_TRUE(IsTextVisible("Waiting for the host"));
    OpenScene("title");
    EXPECT_FALSE(IsTextVisible("Waiting for the host"));

    // The tags are part of the expected text, so the name has to be shown as typed and not turned
    // into bold.
    UINetworkMessage::Instance()->Set("<b>Ann</b> joined", UINetworkMessage::MessageType::Perisit, 3);
    OpenScene("theme_sample");
    EXPECT_TRUE(IsTextVisible("<b>Ann</b> joined"));
    // With game time stopped, a timer that followed it would not run out; the message still has to
    // go after its 3 seconds.
    Time::SetScale(0);
    RunSeconds(3);
    EXPECT_FALSE(IsTextVisible("joined"));
}

TEST_F(DialogsTest, EachMessageKeepsItsOwnTimeHoweverSoonAfterTheLastItComes) {
    OpenScene("theme_sample");
    UINetworkMessage& banner = *UINetworkMessage::Instance();
    banner.Set("Ann has joined.", UINetworkMessage::MessageType::Perisit, 3);
    RunSeconds(2);
    banner.Set("Ann has left.", UINetworkMessage::MessageType::Perisit, 3);
    // Four seconds have passed since the first message, whose time ran out at 3, but only two
    // since the second. The second is due to go at 5, so it is still up here and gone at 5.5.
    RunSeconds(2);
    EXPECT_TRUE(IsTextVisible("Ann has left."));
    RunSeconds(1.5f);
    EXPECT_FALSE(IsTextVisible("Ann has left."));

    // One without a time stays, though a timed one came just before it.
    banner.Set("Ann has joined.", UINetworkMessage::MessageType::Perisit, 3);
    // Replaces a message with 3 seconds to run. The wait of 4 goes past that time, so a timer left
    // over from the first would take this one down.
    banner.Set("Waiting for the host", UINetworkMessage::MessageType::Perisit);
    RunSeconds(4);
    EXPECT_TRUE(IsTextVisible("Waiting for the host"));
}

}  // namespace
}  // namespace zentrox
