/*
 * Shows the versus rules line by line and writes each change to where it is kept. Left or right on
 * a line arrives at Change through the subscriptions made in OnCreate; the rule's own method
 * stores the new value and then redraws the line from the stored state. OnEnable redraws them all,
 * since the values live outside the screen and may have changed while it was closed. Some lines
 * depend on others: the time limit locks the zone, and the number of local players online
 * restricts the player count.
 */
#include "screens/versus/ui_versus_rules.h"

#include "engine/ui/image.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/match/match_infos.h"
#include "framework/match/player_infos.h"
#include "framework/settings/configure.h"
#include "input/control_manager.h"
#include "input/settings/ui_versus_input_settings.h"
#include "menus/widgets/ui_left_or_right.h"
#include "menus/widgets/ui_numpad.h"
#include "online/network_manager_vosk.h"
#include "screens/battle/ui_time_count.h"
#include "screens/versus/ui_versus_settings.h"
#include "screens/versus/versus_sprites.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

namespace {

bool IsInternet() { return NetworkManager::Instance()->networkType() == eNetworkType::Inet; }

bool HasFollowers() { return NetworkManager::Instance()->currentNetworkInfra() == eNetworkInfra::Photon; }

/// Two who play online at one device are a team, which leaves only a tag match.
bool BringsATeam() { return UIVersusSettings::isNetworkMode() && NetworkManager::Instance()->LocalPlayerCount() > 1; }

std::string OnOrOff(bool on) {
    return Localization::Get(on ? LocalizedTextKey::UI_ENABLE : LocalizedTextKey::UI_DISABLE);
}

}  // namespace

REGISTER_COMPONENT(UIVersusRules);

void UIVersusRules::ListFields(FieldList& fields) {
    fields.Add("_settings", _settings);
    fields.Add("_inputSettings", _inputSettings);
    fields.Add("_numUI", _numUI);
    fields.Add("_timeUI", _timeUI);
    fields.Add("_areaUI", _areaUI);
    fields.Add("_hyperModeUI", _hyperModeUI);
    fields.Add("_winCountUI", _winCountUI);
    fields.Add("_visiblityUI", _visiblityUI);
    fields.Add("_seatingLine", _seatingLine);
    fields.Add("_winCountText", _winCountText);
    fields.Add("_titleText", _titleText);
    fields.Add("_backImage", _backImage);
    fields.Add("_versusSprites", _versusSprites);
}

void UIVersusRules::ListActions(ActionList& actions) {
    actions.Add("SwitchInput", this, &UIVersusRules::SwitchInput);
    actions.Add("SwitchInfra", this, &UIVersusRules::SwitchInfra);
}

bool UIVersusRules::isPublicMatch() {
    // On a local network the visibility doesn't count: the room is public, and usePassWord stays
    // false even if Password is still set from an earlier internet match.
    return _visibility == ePublicType::Public || _visibility == ePublicType::Password || !IsInternet();
}

bool UIVersusRules::usePassWord() { return IsInternet() && _visibility == ePublicType::Password; }

std::string UIVersusRules::password() { return usePassWord() ? UINumpad::Instance()->code() : ""; }

std::string UIVersusRules::GetPublicityStr(ePublicType visibility) {
    switch (visibility) {
        case ePublicType::Follower:
            return Localization::Get(LocalizedTextKey::WORD_PRIVATE);
        case ePublicType::Friend:
            return Localization::Get(LocalizedTextKey::WORD_FRIENDLIMITED);
        case ePublicType::Password:
            return Localization::Get(LocalizedTextKey::WORD_PASSWORD);
        default:
            return Localization::Get(LocalizedTextKey::WORD_PUBLIC);
    }
}

void UIVersusRules::OnCreate() {
    // Fetched before the first ShowLine, which reaches the lines through it.
    _padSelection = GetComponent<uGuiPadSelection>();
    ShowLine(eRules::Input, false);
    ShowLine(eRules::Infra, false);

    using enum eRules;
    // Each subscription captures its own copy of the rule, so one handler can serve all six
    // controls.
    for (const auto& [control, rule] : {std::pair{_numUI, UserCount},
                                        {_timeUI, Time},
                                        {_areaUI, Area},
                                        {_hyperModeUI, Hyper},
                                        {_winCountUI, WinCount},
                                        {_visiblityUI, Visibility}}) {
        control->onChange.Subscribe(this, [this, rule](int direction) { Change(rule, direction); });
    }
}

void UIVersusRules::OnEnable() {
    const auto onlineTitle = IsInternet() ? LocalizedTextKey::VS_NETWMATCH : LocalizedTextKey::VS_LOCAL_NET;
    _titleText->SetText(
        Localization::Get(UIVersusSettings::isNetworkMode() ? onlineTitle : LocalizedTextKey::VS_SPLIT));

    const auto limit = std::ranges::find(timeEdit, MatchInfos::matchTime());
    // A limit that isn't on offer gives -1, from which ChangeTime can still step.
    timeEditIndex = limit == timeEdit.end() ? -1 : static_cast<int>(limit - timeEdit.begin());

    RefleshTime();
    RefleshArea();
    RefleshUser();
    RefleshHyper();
    RefleshWinCount();
    RefleshVisibility();
    // Online the one-or-two choice has said who plays at this device, which this line would change unseen.
    _seatingLine->SetActive(!UIVersusSettings::isNetworkMode());

    const VersusSprites::Picture picture = _versusSprites->GetSprite();
    _backImage->SetSprite(picture.sprite);
    _backImage->SetColor(picture.color);
    _inputSettings->object().SetActive(false);
}

void UIVersusRules::OnFrame() {
    if (!_padSelection->isActive() || _padSelection->currentIndex() < 0) {
        return;
    }
    ControlManager& controls = *ControlManager::Instance();
    // A press counts as 1, so right minus left gives +1 or -1, and 0 when both come in the same
    // frame.
    const int direction =
        controls.GetGuiInputDown(eGUI_INPUT::RIGHT, 0) - controls.GetGuiInputDown(eGUI_INPUT::LEFT, 0);
    const Ref<UILeftOrRight> line = _padSelection->currentSelectable()->GetComponent<UILeftOrRight>();
    // Lines without such a control ignore left and right, as does a locked one, such as the zone
    // line while there is no time limit.
    if (!line || !line->interactable()) {
        return;
    }
    if (direction > 0) {
        line->Right();
    } else if (direction < 0) {
        line->Left();
    }
}

void UIVersusRules::Change(eRules rule, int direction) {
    switch (rule) {
        case eRules::UserCount:
            return ChangeNumUser();
        case eRules::Time:
            return ChangeTime(direction);
        case eRules::Area:
            return ChangeArea();
        case eRules::Hyper:
            return ChangeHyper();
        case eRules::WinCount:
            return ChangeWinCount(direction);
        case eRules::Visibility:
            // In a cycle of three, two steps on are one step back.
            if (direction < 0) {
                ChangeVisibility();
            }
            return ChangeVisibility();
        default:
            return;
    }
}

void UIVersusRules::ShowLine(eRules rule, bool shown) {
    _padSelection->GetSelectable(0, ToInt(rule))->object().SetActive(shown);
}

// Online the cycle is duel, tag, variable, duel: 2 players, 4 players, 4 players with
// variableMode, then 2 again. A local match goes back and forth between duel and tag. The
// direction isn't passed in, so left and right both go forward.
void UIVersusRules::ChangeNumUser() {
    // Cleared ahead of the early return, so that a local team never keeps the variable mode; the
    // old value is still needed to find the next step.
    const bool wasVariable = std::exchange(NetworkManagerVosk::variableMode, false);
    if (BringsATeam()) {
        return;
    }

    const bool isDuel = _settings->numUser() == 2;
    if (!isDuel && UIVersusSettings::isNetworkMode() && !wasVariable) {
        NetworkManagerVosk::variableMode = true;
    } else {
        // isDuel describes the state being left, so a duel turns into 4 players under Vs_Tag.
        _settings->SetNumUser(isDuel ? 4 : 2);
        PlayerInfos::SetRule(isDuel ? eMatchRule::Vs_Tag : eMatchRule::Vs_Solo, eGameMode::Versus);
        Configure::SetVersusDefaultRule(ToInt(eMatchRule::Vs_Solo));
    }
    RefleshUser();
}

void UIVersusRules::RefleshUser() {
    // SwitchInput may just have made a team of the local players, so the mode is dropped before
    // the text is chosen.
    NetworkManagerVosk::variableMode &= !BringsATeam();
    if (_settings->numUser() == 2) {
        _numUI->SetText(Localization::Get(LocalizedTextKey::VS_DUEL));
    } else if (_settings->numUser() == 4) {
        _numUI->SetText(Localization::Get(NetworkManagerVosk::variableMode ? LocalizedTextKey::UI_VARIABLE
                                                                           : LocalizedTextKey::VS_TAG));
    }
}

void UIVersusRules::ChangeTime(int direction) {
    constexpr int kCount = std::ssize(timeEdit);
    // Wraps at both ends of the 7 limits: left from index 0 gives (0 - 1 + 7) % 7 = 6, which is
    // 300 seconds. Right from -1 gives 0, no limit.
    timeEditIndex = (timeEditIndex + direction + kCount) % kCount;
    MatchInfos::SetMatchTime(timeEdit[timeEditIndex]);
    RefleshTime();
    // The zone's text depends on the time limit too.
    RefleshArea();
}

void UIVersusRules::RefleshTime() {
    _timeUI->SetText(UITimeCount::timeToString(MatchInfos::matchTime()));
    _areaUI->SetInteractable(MatchInfos::matchTime() > 0);
}

void UIVersusRules::ChangeArea() {
    Configure::SetVersusZone(!Configure::versusZone());
    RefleshArea();
}

// Without a time limit the line reads as disabled, while Configure keeps the player's choice,
// which shows again once a limit is set.
void UIVersusRules::RefleshArea() { _areaUI->SetText(OnOrOff(Configure::versusZone() && MatchInfos::matchTime() > 0)); }

void UIVersusRules::ChangeHyper() {
    Configure::SetVersusHyperMode(!Configure::versusHyperMode());
    RefleshHyper();
}

void UIVersusRules::RefleshHyper() { _hyperModeUI->SetText(OnOrOff(Configure::versusHyperMode())); }

void UIVersusRules::ChangeWinCount(int direction) {
    const int wins = Configure::versusMatchCount() + direction;
    // Goes round between 1 and kMostVersusWins: one below the least gives the most, one above the
    // most gives 1.
    if (wins < 1) {
        Configure::SetVersusMatchCount(Configure::kMostVersusWins);
    } else {
        Configure::SetVersusMatchCount(wins > Configure::kMostVersusWins ? 1 : wins);
    }
    RefleshWinCount();
}

void UIVersusRules::RefleshWinCount() {
    // The number's place in the phrase is left empty, since the control shows the number.
    _winCountText->SetText(Format(Localization::Get(LocalizedTextKey::UI_WINCOUNT), ""));
    // Shows the most rounds a match can take rather than the wins it needs: 2 wins are a best of 2
    // * 2 - 1 = 3.
    _winCountUI->SetText(FormatNumber(2 * Configure::versusMatchCount() - 1));
}

void UIVersusRules::ChangeVisibility() {
    using enum ePublicType;
    // Where there are no followers the visibility stays as it is, and only its line is redrawn.
    if (HasFollowers()) {
        // The cycle is Public, Follower, Password and back to Public. Friend has no place in it
        // and would go on to Password.
        const ePublicType afterRestricted = _visibility == Password ? Public : Password;
        _visibility = _visibility == Public ? Follower : afterRestricted;
    }
    RefleshVisibility();
}

void UIVersusRules::CheckVisibility() {
    if (HasFollowers() && _visibility == ePublicType::Friend) {
        _visibility = ePublicType::Follower;
    }
}

void UIVersusRules::RefleshVisibility() {
    ShowLine(eRules::Visibility, UIVersusSettings::isNetworkMode() && IsInternet());
    _visiblityUI->SetText(GetPublicityStr(_visibility));
}

void UIVersusRules::SwitchInput() {
    if (UIVersusSettings::isNetworkMode()) {
        // BringsATeam is true here for more than one local player, so this switches between 1 and
        // 2. The silent variant is used because SetLocalUser would also change the screen.
        _settings->SetLocalUserSilent(BringsATeam() ? 1 : 2);
        RefleshUser();
    } else {
        _inputSettings->object().SetActive(!_inputSettings->object().activeSelf());
    }
}

void UIVersusRules::SwitchInfra() {
    NetworkManager::Instance()->SwitchInfraNext();
    // Has to follow the switch, because it asks what the new infrastructure supports: a leftover
    // Friend becomes Follower there.
    CheckVisibility();
    RefleshVisibility();
}

}  // namespace zentrox
