#pragma once

#include "engine/scene/component.h"
#include "framework/localization/localized_text_key.h"
#include "net/session_types.h"
#include "online/transport/search_setting.h"

namespace zentrox {

class Text;
class UILeftOrRight;
class UINetwork;
class UIVersusSettings;
class uGuiPadSelection;

/// The page before a room search: the rule and hyper mode that the rooms found must play, either of them "any".
/// What it hands on is numbers alone.
class UISearchSettings : public Component {
public:
    /// The lines of its cursor.
    MEMBER_ENUM(eMenu, int, Rule, Hyper, Target, LocalPlayer, Enter);

    /// The name of a transport on the network line.
    static LocalizedTextKey InfraToKey(eNetworkInfra infra);

    /// Hands the filter to the session and lists the rooms that fit it.
    void Search(eGameMode mode);
    void SearchVersus() { Search(eGameMode::Versus); }
    /// Any rule and hyper mode, one player at this device.
    void Clear() { _searchSettings = SearchSetting{}; }

    /// Two players at this device search for a tag match; one searches with the rule chosen.
    void UpdateRule();
    void UpdateRuleText();
    void UpdateHyperText();
    void UpdateInfra();
    void UpdateLocalPlayerCount();

    void ChangeVersusRule(int direction);
    void ChangeHyperMode(int direction);
    void ToggleRule() { ChangeVersusRule(1); }
    void ToggleHyper() { ChangeHyperMode(1); }
    /// One or two players at this device; back to one, the rule becomes any.
    void SwitchLocalPlayerCount();
    void SwitchInfra();

    int localUserCount() const;
    const SearchSetting& searchSettings() const { return _searchSettings; }

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    SearchSetting _searchSettings;
    Ref<UILeftOrRight> _versusRuleUI;
    Ref<UILeftOrRight> _versusHyperUI;
    Ref<uGuiPadSelection> _padSelection;
    Ref<UINetwork> _network;
    Ref<UIVersusSettings> _settings;  ///< optional
    Ref<Text> _titleText;
    Ref<Text> _titleTextSub;  ///< optional
    Ref<Text> _networkInfra;  ///< optional
};

}  // namespace zentrox
