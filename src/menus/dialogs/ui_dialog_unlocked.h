#pragma once

#include "framework/pools/object_array.h"
#include "menus/dialogs/ui_dialog.h"

namespace zentrox {

struct UnlockInfo;

/// Shows the player the creatures and gadgets that have been unlocked since they were last told.
class UIDialogUnlocked : public UIDialog {
public:
    using UIDialog::Put;

    /// Writes what is new into the dialog and marks it as seen; for versus, only what versus offers. False when there
    /// is nothing.
    bool ShowUnlocked(UnlockInfo& unlocks, bool shop);
    /// Opens with the text that `ShowUnlocked` writes.
    void Put(Callback<> decide);

private:
    std::optional<ObjectArray<Image>> _icons;
};

}  // namespace zentrox
