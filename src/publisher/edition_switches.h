#pragma once

#include "engine/scene/component.h"

namespace zentrox::plexcore {

/// Shows what every edition shows, and hides what only the console publisher's edition would.
class BriskoSwitch : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    Ref<SceneObject> _normalObject;
    Ref<SceneObject> _briskoObject;
};

/// Marks objects of the editions that are not for consoles.
class NotConsole : public Component {};

/// Holds nothing and does nothing; scenes may carry it.
class LocalPositionPrinter : public Component {};

/// Opens the partner's user agreement and privacy policy, where the build names the partner's legal pages.
class ShowAgreement : public Component {
public:
    static constexpr std::string_view kAgreementPath = "/kr/agreement.html";
    static constexpr std::string_view kPrivacyPath = "/kr/privacypolicy.html";

    void ClickAgressment();
    void ClickPP();

protected:
    void ListActions(ActionList& actions) override;
    void OnEnable() override;
};

}  // namespace zentrox::plexcore
