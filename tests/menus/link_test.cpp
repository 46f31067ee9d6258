/*
 * Runs the account link from the home menu's data page against a test account server: saves go up
 * from one data folder and come down in another, a forgotten password leads to a mail, and
 * failures are told in the player's language. RunGame starts a game on a given folder and server
 * address, and the server outlives the separate runs, so it alone carries an account from one to
 * the next. Within a run, the dialog is opened, filled and confirmed through the network dialog,
 * and the result is awaited by its text on screen.
 */
#include "engine/scene/scenes.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/text_field.h"
#include "engine/ui/ui_inspection.h"
#include "framework/localization/localization_data.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"
#include "menus/dialogs/ui_dialog_datalinkage.h"
#include "menus/home/ui_home.h"
#include "online/account/accounts.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/lobby/ui_network_waiting.h"
#include "tests/online/account/account_fixture.h"

namespace zentrox {
namespace {

// Distinctive enough to be searched for in the log, where it must not turn up after an upload.
constexpr const char* kPassword = "two-claws-many-legs";

/// The link dialog of the home menu's data page.
Ref<UIDialogDatalinkage> OpenLink(AccountTest& game) {
    SceneManager::LoadWithFade("selector_home");
    // Home must exist and be ready before its data page is opened. An EXPECT is used because a
    // function that returns a value cannot hold an ASSERT, so the steps below still run after a
    // timeout.
    EXPECT_TRUE(game.Await([] { return UIHome::isExists() && UIHome::Instance()->isReady(); }));
    UIHome::Instance()->ToData();
    game.Settle(0.3f);
    // Reaches the dialog from its page, as it is inactive until switched on here. The returned
    // reference can be empty, which is why some callers assert it.
    Scenes::FindByName("Pages/Data")->transform().Find("LinkDialog")->object().SetActive(true);
    game.Settle(0.3f);
    return Scenes::Find<UIDialogDatalinkage>();
}

void Fill(UIDialogDatalinkage& dialog, const std::string& id, const std::string& email, const std::string& password) {
    // The fields are known only by their order in the dialog: id, e-mail address, password. Moving
    // one of them in the layout would put the texts in the wrong places.
    const auto fields = dialog.GetComponentsInChildren<TextField>();
    fields.at(0)->SetText(id);
    fields.at(1)->SetText(email);
    fields.at(2)->SetText(password);
}

/// Fills the dialog, uploads the saves, and follows the game back to the title that it starts again on.
void UploadAndStartAgain(AccountTest& game, UIDialogDatalinkage& dialog, const std::string& id,
                         const std::string& email) {
    Fill(dialog, id, email, kPassword);
    dialog.UploadSavedata();
    // The upload waits for a yes before it starts. The second Decide, after the message of
    // success, is what sends the game back to the title.
    UIDialogNetwork::Instance()->Decide();
    ASSERT_TRUE(game.Await([] { return IsTextVisible("Done. The game starts again with these saves."); }));
    UIDialogNetwork::Instance()->Decide();
    ASSERT_TRUE(game.Await([] { return Scenes::activeName() == "title"; }));
}

using LinkTest = AccountServerTest;

TEST_F(LinkTest, TheSavesGoUpFromOneDataFolderAndComeDownInAnother) {
    const std::string url = MakeServer().url();
    // The body runs inside a lambda, so a failed ASSERT leaves this run only and the second run is
    // still tried.
    RunGame(gameFolder.path(), url, [&](AccountTest& game) {
        ASSERT_TRUE(game.LogIn());
        SaveDataManager::Instance()->SetSouls(4321);
        const Ref<UIDialogDatalinkage> dialog = OpenLink(game);
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(UIDialogDatalinkage::isInputing());
        // With an id and a password but no address, only the download may be pressed.
        Fill(*dialog, "linker", "", kPassword);
        game.Settle(0.1f);
        EXPECT_FALSE(dialog->transform().Find("Box/Actions/Upload")->object().GetComponent<Button>()->interactable())
            << "upload needs the e-mail address too";
        EXPECT_TRUE(dialog->transform().Find("Box/Actions/Download")->object().GetComponent<Button>()->interactable());

        UploadAndStartAgain(game, *dialog, "linker", "linker@example.org");
        EXPECT_EQ(game.Logged(kPassword), 0);
    });
    // A different data folder has no trace of the first game's save, so the 4321 souls can only
    // arrive through the server.
    RunGame(serverFolder.path() / "second", url, [&](AccountTest& game) {
        ASSERT_TRUE(game.LogIn());
        const Ref<UIDialogDatalinkage> dialog = OpenLink(game);
        Fill(*dialog, "linker", "", "not the password");
        dialog->DownloadSavedata();
        UIDialogNetwork::Instance()->Decide();
        ASSERT_TRUE(game.Await([] {
            return IsTextVisible("The account link did not go through:The user name or the password is wrong.");
        }));
        // Closes the refusal before the second try, since the same dialog has to ask the next
        // question.
        UIDialogNetwork::Instance()->Decide();
        EXPECT_NE(SaveDataManager::Instance()->souls(), 4321) << "a refused download leaves the save";

        Fill(*dialog, "linker", "", kPassword);
        dialog->DownloadSavedata();
        UIDialogNetwork::Instance()->Decide();
        ASSERT_TRUE(game.Await([] { return IsTextVisible("Done. The game starts again with these saves."); }));
        EXPECT_EQ(SaveDataManager::Instance()->souls(), 4321);
        game.Errors();
    });
}

void Press(UIDialogDatalinkage& dialog, const std::string& path) {
    // Raises the click directly, without a key or pointer. The path must name an existing object
    // with a button, as neither is checked.
    dialog.transform().Find(path)->object().GetComponent<Button>()->onClick.Raise();
}

TEST_F(LinkTest, AForgottenPasswordIsResetByAMailToTheAddressInTheFieldOrElseTheSavedOne) {
    TestAccountServer& server = MakeServer();
    // Mails are kept from before the first run, and the list is read after the runs have ended.
    const KeptMails& mails = server.KeepMails();
    RunGame(gameFolder.path(), server.url(), [&](AccountTest& game) {
        ASSERT_TRUE(game.LogIn());
        const Ref<UIDialogDatalinkage> dialog = OpenLink(game);
        // The upload links the account and leaves its address with this game, which the reset
        // below falls back on.
        UploadAndStartAgain(game, *dialog, "forgetful", "forgetful@example.org");
        game.Settle(0.5f);

        // The restart has replaced the home scene, so the dialog is opened anew and the earlier
        // reference is not used again.
        const Ref<UIDialogDatalinkage> again = OpenLink(game);
        Fill(*again, "", "", "");
        Press(*again, "Box/Recovery/Reset");
        ASSERT_TRUE(game.Await([] { return IsTextVisible("If this address belongs to an account, a mail is"); }));
        UIDialogNetwork::Instance()->Decide();
        game.Settle(0.2f);
        // The waiting sign must be gone once the answer has been read, or it would stay over the
        // menu.
        EXPECT_FALSE(UINetworkWaiting::isActive());
    });
    ASSERT_EQ(mails.sent().size(), 1u) << "the saved address, as the field was empty";
    EXPECT_EQ(mails.sent()[0].to, "forgetful@example.org");

    RunGame(serverFolder.path() / "second", server.url(), [&](AccountTest& game) {
        ASSERT_TRUE(game.LogIn());
        const Ref<UIDialogDatalinkage> dialog = OpenLink(game);
        Fill(*dialog, "", "nobody@example.org", "");
        Press(*dialog, "Box/Recovery/Reset");
        ASSERT_TRUE(game.Await([] { return IsTextVisible("If this address belongs to an account, a mail is"); }))
            << "an address without an account is answered alike";
        UIDialogNetwork::Instance()->Decide();
    });
    // The count is still 1: the unknown address got the same message on screen, but no mail was
    // sent for it.
    EXPECT_EQ(mails.sent().size(), 1u);

    // The service inside the game has no mail server, and says so.
    RunGame(serverFolder.path() / "third", "", [&](AccountTest& game) {
        ASSERT_TRUE(game.LogIn());
        const Ref<UIDialogDatalinkage> dialog = OpenLink(game);
        Fill(*dialog, "", "forgetful@example.org", "");
        Press(*dialog, "Box/Recovery/Reset");
        ASSERT_TRUE(game.Await([] {
            return IsTextVisible(
                "The account link did not go through:This service sends no mail; its operators can reset a password.");
        }));
        UIDialogNetwork::Instance()->Decide();
        game.Settle(0.2f);
        EXPECT_FALSE(UINetworkWaiting::isActive());
        game.Errors();
    });
}

TEST_F(LinkTest, AFailureIsToldUnderTheLinksOwnWordsInThePlayersLanguage) {
    const std::string url = MakeServer().url();
    RunGame(gameFolder.path(), url, [&](AccountTest& game) {
        ASSERT_TRUE(game.LogIn());
        // Creates the account first, so that the refusals below are about the password and not
        // about an unknown name.
        UploadAndStartAgain(game, *OpenLink(game), "polyglot", "polyglot@example.org");
    });
    // A refusal in the service's own words, and one that never reached it in the player's language. Port 1 takes no
    // connections on loopback.
    const struct {
        AvailableLanguage language;
        std::string url;
        const char* told;
    } cases[] = {
        {AvailableLanguage::Japanese, url, "アカウント連携できませんでした:The user name or the password is wrong."},
        {AvailableLanguage::Russian, url, "Не удалось связать с аккаунтом:The user name or the password is wrong."},
        {AvailableLanguage::Japanese, "http://127.0.0.1:1",
         "アカウント連携できませんでした:アカウントサービスに接続できませんでした。"},
    };
    int run = 0;
    for (const auto& [language, at, told] : cases) {
        // Each case gets its own folder, run0 to run2, so neither a language nor a login carries
        // over from the case before.
        RunGame(serverFolder.path() / Format("run{0}", run++), at, [&](AccountTest& game) {
            LocalizationData::Entity()->ChangeLanguage(language);
            // The change of language is awaited before the dialog opens, so that the failure is
            // worded in the new one.
            ASSERT_TRUE(game.Await([&] { return LocalizationData::Entity()->CurrentLanguage() == language; }));
            const Ref<UIDialogDatalinkage> dialog = OpenLink(game);
            ASSERT_TRUE(dialog);
            Fill(*dialog, "polyglot", "", "not the password");
            dialog->DownloadSavedata();
            UIDialogNetwork::Instance()->Decide();
            // Allows a limit of 30 in place of the default wait. As an EXPECT, it lets the run go
            // on to close the dialog and check the waiting sign even if the text never shows.
            EXPECT_TRUE(game.Await([&] { return IsTextVisible(told); }, 30)) << told;
            UIDialogNetwork::Instance()->Decide();
            game.Settle(0.2f);
            EXPECT_FALSE(UINetworkWaiting::isActive());
            game.Errors();
        });
    }
}

}  // namespace
}  // namespace zentrox
