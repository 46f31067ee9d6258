#pragma once

#include <filesystem>

#include "engine/scene/component.h"

namespace zentrox {

/// The buttons of the data page: erase the selected slot, and carry it to another installation in the export file.
/// Every question and notice goes to the app-wide dialog.
class UISavedataOperator : public Component {
public:
    void ClearSavedata();
    void ExportSavedata();
    /// Reads the export file beside the saves, and asks before it replaces the selected slot.
    void ImportSavedata();
    /// Asks before it replaces the selected slot by an export file's. False, and nothing asked, when the file is
    /// missing or cannot be read, which only the log then tells.
    static bool TryImportSavedata(const std::filesystem::path& file);

protected:
    void ListActions(ActionList& actions) override;

private:
    void EraseCurrentSlot();
    /// The home menu shows the party of the save as it now is.
    static void ShowParty();
};

}  // namespace zentrox
