#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class UIDialog;
class UIHome;

/// Tells the player, one visit of the home menu at a time, of the features that the campaign has opened, and records
/// each in the save as it is told. The hyper skills share one notice.
class UIUnlockInform : public Component {
public:
    /// Whether a notice was opened.
    bool CheckInform();

protected:
    void ListFields(FieldList& fields) override;

private:
    void OpenLevel(int level);
    void OpenLoadout();
    void OnPartnerClosed();

    Ref<UIDialog> _dialog;
    Ref<UIHome> _home;
};

}  // namespace zentrox
