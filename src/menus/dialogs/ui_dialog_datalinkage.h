#pragma once

#include "menus/dialogs/ui_dialog.h"

namespace zentrox {

class TextField;

/// Links the save data to an account of the account service, to carry it to another device: upload puts the slots and
/// the system record on the account, download brings them back here, and a forgotten password is reset by a mail to the
/// account's address. The password stays in its masked field and in the account client.
class UIDialogDatalinkage : public UIDialog {
public:
    /// While any link dialog is open, the controllers type instead of steering.
    static bool isInputing();

    std::string userId() const;
    std::string emailAdress() const;
    void SetEmailAdress(const std::string& email);
    std::string Password() const;

    void UploadSavedata();
    void DownloadSavedata();
    /// Asks for the mail that resets the password, to the address in the field or else the one saved.
    void ResetPassward();
    void NextLine();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void Upload();
    void Download();
    void ShowResult(bool success, std::string error);
    void ShowResetResult(bool success, std::string error);
    void OnLinked();

    static inline std::vector<Ref<UIDialogDatalinkage>> _count;

    Ref<TextField> _userId;
    Ref<TextField> _email;
    Ref<TextField> _password;
    Ref<Button> _uploadButton;
    Ref<Button> _downloadButton;
};

}  // namespace zentrox
