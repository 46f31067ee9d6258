#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class Control;
class TextLocalizerBase;
class UINetwork;

/// The lobby's page for a spectator: which network it searches, a switch to the next one, and the search for rooms to
/// watch.
class UIWatchingSettings : public Component {
public:
    /// Names the network searched.
    void UpdateInfra();
    void SwitchInfra();
    /// Any room that is full, whatever its rules.
    void Search();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnEnable() override;

private:
    Ref<TextLocalizerBase> _networkInfra;
    Ref<UINetwork> _network;
    Ref<Control> _switch;  ///< hidden while there is only one network
};

}  // namespace zentrox
