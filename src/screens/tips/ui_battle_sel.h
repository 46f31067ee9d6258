#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class UIHome;

/// A page of the home menu that, as it opens, sends the players on to the versus selection of this device.
class UIBattleSel : public Component {
public:
    static constexpr const char* kLocalMultiScene = "selector_vs";

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    Ref<UIHome> _home;
};

}  // namespace zentrox
