#pragma once

#include "engine/scene/component.h"
#include "framework/prefs/prefs_line.h"

namespace zentrox {

/// The buttons of the data page: erase the selected slot, and carry it to another installation in the export file.
/// Every question and notice goes to the app-wide dialog.
class UISavedataOperator : public Component {
public:
    void ClearSavedata();
    void ExportSavedata();
    /// Reads the export file beside the saves, and asks before it replaces the selected slot.
    void ImportSavedata();

protected:
    void ListActions(ActionList& actions) override;

private:
    void EraseCurrentSlot();
    void Overwrite();
    /// The home menu shows the party of the save as it now is.
    static void ShowParty();

    PrefsEntries _imported;
};

}  // namespace zentrox
