/*
 * Turns three text fields (id, mail address and password) into requests to the account client and
 * reports the outcome in the shared network dialog. Upload and download follow the same path: the
 * button's action asks for confirmation, the confirmed handler raises the waiting sign and sends
 * the request, and ShowResult takes the sign down again. A password reset skips the question and
 * reports through ShowResetResult. Enabled dialogs are kept in a static list, from which
 * isInputing tells whether one is open.
 */
#include "menus/dialogs/ui_dialog_datalinkage.h"

#include "engine/input/input.h"
#include "engine/scene/actions.h"
#include "engine/scene/scenes.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/text_field.h"
#include "framework/localization/localization.h"
#include "framework/prefs/player_prefs.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"
#include "online/account/accounts.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/lobby/ui_network_waiting.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {
namespace {

/// The requests of the link dialog cannot be given up from the sign.
const UINetworkWaiting::CancelAction& LinkWait() {
    // Made once and handed out by reference, so that Activate and Deactivate are given the same
    // shared pointer. The function inside is empty and does nothing to a running request.
    static const UINetworkWaiting::CancelAction wait = std::make_shared<const std::function<void()>>([] {});
    return wait;
}

// Joined by a bare colon: the text "Failed" with the error "timeout" reads "Failed:timeout". An
// empty error still leaves the colon at the end.
std::string Failure(const std::string& error) {
    return Localization::Get(LocalizedTextKey::LINKAGE_FAIL) + ":" + error;
}

}  // namespace

REGISTER_COMPONENT(UIDialogDatalinkage);

void UIDialogDatalinkage::ListFields(FieldList& fields) {
    UIDialog::ListFields(fields);
    fields.Add("_userId", _userId);
    fields.Add("_email", _email);
    fields.Add("_password", _password);
    fields.Add("_uploadButton", _uploadButton);
    fields.Add("_downloadButton", _downloadButton);
}

void UIDialogDatalinkage::ListActions(ActionList& actions) {
    UIDialog::ListActions(actions);
    actions.Add("UploadSavedata", this, &UIDialogDatalinkage::UploadSavedata);
    actions.Add("DownloadSavedata", this, &UIDialogDatalinkage::DownloadSavedata);
    actions.Add("ResetPassward", this, &UIDialogDatalinkage::ResetPassward);
    actions.Add("NextLine", this, &UIDialogDatalinkage::NextLine);
}

bool UIDialogDatalinkage::isInputing() {
    // References that have gone empty are dropped before the list is tested, so a dialog that
    // vanished without its OnDisable does not keep the answer true.
    std::erase_if(_count, [](const Ref<UIDialogDatalinkage>& dialog) { return !dialog; });
    return !_count.empty();
}

std::string UIDialogDatalinkage::userId() const { return _userId->text(); }
std::string UIDialogDatalinkage::emailAdress() const { return _email->text(); }
void UIDialogDatalinkage::SetEmailAdress(const std::string& email) { _email->SetText(email); }
std::string UIDialogDatalinkage::Password() const { return _password->text(); }

void UIDialogDatalinkage::OnEnable() {
    std::string id;
    std::string email;
    std::string password;
    Accounts::GetIdAndPass(id, email, password);
    // Empty values are skipped, so a field keeps what it holds when the account client has nothing
    // for it. With the id "42" and the other two empty, only _userId is written.
    for (const auto& [field, value] : {std::pair{_userId, id}, {_email, email}, {_password, password}}) {
        if (!value.empty()) {
            field->SetText(value);
        }
    }
    _count.push_back(this);
}

void UIDialogDatalinkage::OnDisable() {
    // Takes out every entry equal to this dialog, so none is left even if it was entered twice.
    std::erase(_count, Ref<UIDialogDatalinkage>(this));
    UIDialog::OnDisable();
}

void UIDialogDatalinkage::OnFrame() {
    // Typing takes the cancel input from the cursor, but Escape types nothing: it still closes the dialog.
    if (Input::KeyPressed(Key::Escape) && !UIDialogNetwork::isActive() && !UINetworkWaiting::isActive()) {
        // Reached only while neither the network dialog nor the waiting sign is up, so an Escape
        // meant for them does not close this dialog beneath them. The button update is skipped for
        // this frame.
        Back();
        return;
    }
    // Worked out anew each frame from the fields, so no change event is needed. Upload needs all
    // three values, while download sends no address: with an id and a password but no address,
    // upload is off and download is on.
    _uploadButton->SetInteractable(!userId().empty() && !emailAdress().empty() && !Password().empty());
    _downloadButton->SetInteractable(!userId().empty() && !Password().empty());
}

// Return in a field goes on to the next line, since the arrows move the caret while the player types.
void UIDialogDatalinkage::NextLine() {
    if (!_padSelection) {
        return;
    }
    // A line counts as usable when at least one of its controls exists and is interactable.
    const auto usable = [this](int line) {
        for (int index = 0; index < _padSelection->GetLength(line); ++index) {
            if (const Ref<Control> control = _padSelection->GetSelectable(line, index);
                control && control->interactable()) {
                return true;
            }
        }
        return false;
    };
    int line = _padSelection->line() + 1;
    while (line < _padSelection->lineCount() - 1 && !usable(line)) {
        ++line;
    }
    // From the last line, the line number equals lineCount, and std::min brings it back, so Return
    // there stays on the last line.
    _padSelection->SetCursor(std::min(line, _padSelection->lineCount() - 1), 0);
    _padSelection->Select();
}

void UIDialogDatalinkage::UploadSavedata() {
    // Only asks; the request itself is sent by Upload, which is handed over as the callback.
    UIDialogNetwork::Instance()->Put(Localization::Get(LocalizedTextKey::LINKAGE_UPLOAD2),
                                     {this, &UIDialogDatalinkage::Upload}, nullptr);
}

// What the account receives is the files, so the working save is written first.
void UIDialogDatalinkage::Upload() {
    // Save comes before FinishWrites, and both before the request, or the request could pick up
    // the files of an earlier save. Without a save manager there is no working save to write, and
    // the request goes out directly.
    if (SaveDataManager::isExists()) {
        SaveDataManager::Instance()->Save();
        PlayerPrefs::FinishWrites();
    }
    // The sign goes up before the request is sent, so that even an immediate answer finds it there
    // for ShowResult to take down.
    UINetworkWaiting::Activate(LinkWait(), true);
    Accounts::UploadSavedata(userId(), emailAdress(), Password(),
                             Callback<bool, std::string>{this, &UIDialogDatalinkage::ShowResult});
}

void UIDialogDatalinkage::DownloadSavedata() {
    UIDialogNetwork::Instance()->Put(Localization::Get(LocalizedTextKey::LINKAGE_DOWNLOAD2),
                                     {this, &UIDialogDatalinkage::Download}, nullptr);
}

// Sends only the id and password and, unlike Upload, does not write the working save first.
void UIDialogDatalinkage::Download() {
    UINetworkWaiting::Activate(LinkWait(), true);
    Accounts::DownloadSavedata(userId(), Password(),
                               Callback<bool, std::string>{this, &UIDialogDatalinkage::ShowResult});
}

void UIDialogDatalinkage::ShowResult(bool success, std::string error) {
    // Done before the outcome is looked at, so that neither branch can leave the sign standing.
    UINetworkWaiting::Deactivate(LinkWait());
    // Logged whenever there is a text, even beside a success; the branch below goes by the flag
    // alone.
    if (!error.empty()) {
        Log::Warning("Linkage:{0}", error);
    }
    if (success) {
        // OnLinked waits for the player to confirm the message. After a failure nothing follows,
        // and the fields keep their text for another try.
        UIDialogNetwork::Instance()->PutConfirm(Localization::Get(LocalizedTextKey::LINKAGE_SUCCESS),
                                                {this, &UIDialogDatalinkage::OnLinked});
    } else {
        UIDialogNetwork::Instance()->PutConfirm(Failure(error), nullptr);
    }
}

void UIDialogDatalinkage::ResetPassward() {
    // Goes straight to the request, without the question that upload and download ask first.
    UINetworkWaiting::Activate(LinkWait(), true);
    Accounts::ResetPassward(emailAdress(), Callback<bool, std::string>{this, &UIDialogDatalinkage::ShowResetResult});
}

void UIDialogDatalinkage::ShowResetResult(bool success, std::string error) {
    if (!error.empty()) {
        Log::Warning("Linkage:{0}", error);
    }
    UIDialogNetwork::Instance()->PutConfirm(
        success ? Localization::Get(LocalizedTextKey::UI_RESET_EMAIL_SENT) : Failure(error), nullptr);
    UINetworkWaiting::Deactivate(LinkWait());
}

// The game starts again on the data that is now stored.
void UIDialogDatalinkage::OnLinked() {
    // Outside the title scene the title is loaded. On the title itself there is no reload: only
    // the address field is filled again. GetIdAndPass hands out three values at once, so the id
    // and password are fetched too but not used.
    if (Scenes::activeName() != "title") {
        SceneManager::LoadWithFade("title");
        return;
    }
    std::string id;
    std::string email;
    std::string password;
    Accounts::GetIdAndPass(id, email, password);
    SetEmailAdress(email);
}

}  // namespace zentrox
