/*
 * Components that write one piece of status each to the screen. Those whose value can arrive or
 * change later poll it in OnFrame; the others act once, in OnStart. The debug panel does no work
 * itself and only hands out its pad selection.
 */
#include "menus/widgets/status_labels.h"

#include "engine/ui/controls/toggle.h"
#include "engine/ui/text.h"
#include "framework/assets/resource_loader.h"
#include "framework/localization/text_localizer.h"
#include "online/regulation.h"
#include "publisher/version_info.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

REGISTER_COMPONENT(UIDownloadProgress);
REGISTER_COMPONENT(UIVersion);
REGISTER_COMPONENT(UIRegulation);
REGISTER_COMPONENT(UIBuildInfo);
REGISTER_COMPONENT(UIDips);

void UIDownloadProgress::ListFields(FieldList& fields) {
    fields.Add("_gauge", _gauge);
    fields.Add("_root", _root);
}

void UIDownloadProgress::OnFrame() {
    // Progress is not asked for until the bundles are initialized; up to then the bar stays as it
    // is.
    if (Bundles::isInitialized()) {
        Show(ResourceLoader::downloadProgress());
    }
}

void UIDownloadProgress::Show(float progress) {
    // The scale is written only on a change: 0.4 stretches the gauge to 0.4 of its full width. As
    // `_prev` starts at 0, a first call with 0 leaves the gauge alone, but the root is still
    // switched off below.
    if (std::exchange(_prev, progress) != progress) {
        _gauge->SetLocalScale({progress, 1, 1});
    }
    _root->SetActive(progress > 0);
}

void UIVersion::ListFields(FieldList& fields) { fields.Add("_text", _text); }

void UIVersion::OnStart() { _text->SetText("Ver." + VersionInfo::version()); }

void UIRegulation::ListFields(FieldList& fields) { fields.Add("_text", _text); }

void UIRegulation::OnFrame() {
    // With no active regulation the text keeps what it had.
    if (const Regulation* regulation = Regulation::activeRegulation()) {
        _text->SetText("Regulation." + regulation->_version);
    }
}

void UIBuildInfo::ListFields(FieldList& fields) { fields.Add("_text", _text); }

void UIBuildInfo::OnStart() { _text->SetEnabled(false); }

// Null in a scene without the panel, so callers must check the result.
Ref<uGuiPadSelection> UIDips::Selection() { return isExists() ? Instance()->_selection : nullptr; }

void UIDips::ListFields(FieldList& fields) {
    fields.Add("_toggle", _toggle);
    fields.Add("_selection", _selection);
    fields.Add("_toggles", _toggles);
}

}  // namespace zentrox
