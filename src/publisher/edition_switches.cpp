/*
 * Components that fit scene objects to the build: one sets which of two objects is active at
 * start, another opens legal pages by joining the address in PublisherSettings to a fixed path.
 * The rest add no behaviour of their own.
 */
#include "publisher/edition_switches.h"

#include "engine/platform/open_url.h"
#include "engine/scene/actions.h"
#include "publisher/publisher_settings.h"

namespace zentrox::plexcore {

REGISTER_COMPONENT(BriskoSwitch);
REGISTER_COMPONENT(NotConsole);
REGISTER_COMPONENT(LocalPositionPrinter);
REGISTER_COMPONENT(ShowAgreement);

void BriskoSwitch::ListFields(FieldList& fields) {
    fields.Add("_normalObject", _normalObject);
    fields.Add("_briskoObject", _briskoObject);
}

void BriskoSwitch::OnStart() {
    // Either reference may be unset, and the other is still switched.
    if (_briskoObject) {
        _briskoObject->SetActive(false);
    }
    if (_normalObject) {
        _normalObject->SetActive(true);
    }
}

void ShowAgreement::ListActions(ActionList& actions) {
    actions.Add("ClickAgressment", this, &ShowAgreement::ClickAgressment);
    actions.Add("ClickPP", this, &ShowAgreement::ClickPP);
}

void ShowAgreement::OnEnable() {
    // Links that lead nowhere are not shown.
    if (PublisherSettings::Get().legalPagesUrl.empty()) {
        object().SetActive(false);
    }
}

// The path starts with a slash, so legalPagesUrl must end without one.
void ShowAgreement::ClickAgressment() { OpenUrl(PublisherSettings::Get().legalPagesUrl + std::string(kAgreementPath)); }

void ShowAgreement::ClickPP() { OpenUrl(PublisherSettings::Get().legalPagesUrl + std::string(kPrivacyPath)); }

}  // namespace zentrox::plexcore
