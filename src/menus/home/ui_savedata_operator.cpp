/*
 * Erases, exports and imports the selected save slot from the data page. Erasing and importing
 * first put a question to the shared dialog and do their work in its accept action, while
 * exporting runs at once and then reports. Both paths that replace the save end in `ShowParty`,
 * since the home menu's previews would otherwise go on showing units of the save that is gone.
 */
#include "menus/home/ui_savedata_operator.h"

#include "engine/platform/application.h"
#include "engine/platform/open_url.h"
#include "engine/scene/actions.h"
#include "framework/localization/localization.h"
#include "framework/prefs/player_prefs.h"
#include "framework/prefs/prefs_line.h"
#include "framework/save/save_data_manager.h"
#include "framework/save/savedata_transfer.h"
#include "menus/home/ui_home.h"
#include "screens/lobby/ui_dialog_network.h"

namespace zentrox {
namespace {

/// Questions that lose data start on No.
constexpr int kDeclineButton = 1;

}  // namespace

REGISTER_COMPONENT(UISavedataOperator);

void UISavedataOperator::ListActions(ActionList& actions) {
    actions.Add("ClearSavedata", this, &UISavedataOperator::ClearSavedata);
    actions.Add("ExportSavedata", this, &UISavedataOperator::ExportSavedata);
    actions.Add("ImportSavedata", this, &UISavedataOperator::ImportSavedata);
}

void UISavedataOperator::ClearSavedata() {
    UIDialogNetwork::Instance()->Put(Localization::Get("UI_ERASE_CONFIRM"),
                                     {this, &UISavedataOperator::EraseCurrentSlot}, nullptr, kDeclineButton);
}

void UISavedataOperator::EraseCurrentSlot() {
    // The slot's stored entries and the manager's current save are reset in separate steps. The
    // party is shown last because it is read from the manager.
    PlayerPrefs::Delete(PlayerPrefs::saveDataIndex());
    SaveDataManager::Instance()->SetDefault();
    ShowParty();
}

void UISavedataOperator::ExportSavedata() {
    const std::optional<std::filesystem::path> path = SavedataTransfer::Export();
    // On a computer the folder opens beside the game, ready for the file to be carried away; a phone has no such view.
    if (path && Application::edition() == Edition::Desktop) {
        OpenUrl("file://" + path->parent_path().string());
    }
    UIDialogNetwork::Instance()->PutConfirm(path ? Format(Localization::Get("SAVEDATA_EXPORTED"), path->string())
                                                 : Localization::Get("SAVEDATA_EXPORT_FAIL"),
                                            nullptr);
}

void UISavedataOperator::ImportSavedata() {
    // Only a false result needs a notice here. On true the same dialog already holds the overwrite
    // question.
    if (!TryImportSavedata(SavedataTransfer::ExportPath())) {
        UIDialogNetwork::Instance()->PutConfirm(Localization::Get("SAVEDATA_IMPORT_NONE"), nullptr);
    }
}

bool UISavedataOperator::TryImportSavedata(const std::filesystem::path& file) {
    // The file is read before the question is asked, so a bad file never leads to a question. The
    // entries move into the callback, and accepting imports exactly what was read, even if the
    // file has changed or gone by then.
    std::optional<PrefsEntries> entries = SavedataTransfer::TryRead(file);
    if (!entries) {
        return false;
    }
    const auto overwrite = [entries = std::move(*entries)] {
        SavedataTransfer::Import(entries);
        ShowParty();
    };
    UIDialogNetwork::Instance()->Put(Localization::Get("SAVEDATA_IMPORT_CONFIRM"), overwrite, nullptr, kDeclineButton);
    return true;
}

void UISavedataOperator::ShowParty() {
    if (UIHome::isExists()) {
        // The first slot goes through `selectedUnitParam`, which falls back to the save's first
        // unit when the choice is missing. The second slot takes the campaign's choice with no
        // such fallback.
        UIHome::Instance()->SetUnit(UIHome::selectedUnitParam(), 0);
        UIHome::Instance()->SetUnit(SaveDataManager::Instance()->GetCampaignSelectedUnit(1), 1);
    }
}

}  // namespace zentrox
