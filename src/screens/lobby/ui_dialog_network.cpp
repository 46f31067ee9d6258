/*
 * Makes the newest dialog the shared instance and starts it hidden.
 */
#include "screens/lobby/ui_dialog_network.h"

namespace zentrox {

REGISTER_COMPONENT(UIDialogNetwork);

void UIDialogNetwork::OnCreate() {
    UIDialog::OnCreate();
    _instance = this;
    object().SetActive(false);
}

}  // namespace zentrox
