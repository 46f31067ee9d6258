/*
 * Keeps a working choice of input for each versus slot and copies it to and from the shared
 * `PlayerInfo` records. `ReflectInput` loads the choices, button presses step through them, and
 * `Apply` writes them back; until then the records keep their old input. The computer's level is
 * different: it is changed in the record at once. What a slot shows is worked out from its choice,
 * from whether that pad is present and from whether the mode is a network one, so a change must be
 * followed by `RefleshInput`.
 */
#include "input/settings/ui_versus_input_settings.h"

#include "engine/input/controllers/controllers.h"
#include "engine/platform/application.h"
#include "engine/ui/controls/button.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/match/player_info.h"
#include "input/control_manager.h"
#include "net/network_manager.h"
#include "screens/versus/ui_versus_settings.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

REGISTER_COMPONENT(UIVersusInputSettings);

void UIVersusInputSettings::ListFields(FieldList& fields) {
    fields.Add("_settings", _settings);
    fields.Add("_inputsText", _inputsText);
}

void UIVersusInputSettings::ListActions(ActionList& actions) {
    actions.Add("ChangeUserInput", this, &UIVersusInputSettings::ChangeUserInput);
}

void UIVersusInputSettings::InitInput(int count) {
    // The network manager is asked only in network mode, where a second local player also claims
    // slot 1 even if `count` is 1.
    const bool hasSecondPlayer =
        count > 1 || (UIVersusSettings::isNetworkMode() && NetworkManager::Instance()->LocalPlayerCount() > 1);
    _inputTypes = {0, hasSecondPlayer ? 1 : kNoPad, kNoPad, kNoPad};
}

void UIVersusInputSettings::ReflectInput() {
    // Cleared first, so that slots beyond the users in play, and those of the computer or the
    // network, do not keep an earlier choice.
    _inputTypes.fill(kNoPad);
    for (int slot = 0; slot < _settings->numUser(); ++slot) {
        const PlayerInfo& player = UIVersusSettings::GetPlayerInfo(slot);
        if (player.inputType != eInputType::Cpu && player.inputType != eInputType::Netw) {
            _inputTypes[slot] = player.inputIndex;
        }
    }
}

eInputType UIVersusInputSettings::GetInputType(int slot) const {
    // Presence is checked at every call, so a slot whose pad has gone stops counting as local even
    // before `DropMissingPads` clears its choice.
    if (_inputTypes.at(slot) != kNoPad && isPresent(_inputTypes[slot])) {
        return eInputType::Local;
    }
    return UIVersusSettings::isNetworkMode() ? eInputType::Netw : eInputType::Cpu;
}

void UIVersusInputSettings::Apply() const {
    for (int slot = 0; slot < _settings->numUser(); ++slot) {
        PlayerInfo& player = UIVersusSettings::GetPlayerInfo(slot);
        player.SetInputType(GetInputType(slot));
        // `inputIndex` is written for local slots only; the others keep the index they had, which
        // may not be taken for a pad while the type is something else.
        if (player.inputType == eInputType::Local) {
            player.inputIndex = _inputTypes[slot];
        }
    }
}

void UIVersusInputSettings::ChangeUserInput(int slot) {
    // With four players the steps run -1, 0, 1, 2, 3 and back to -1. The increment comes before
    // the test, so a slot without a pad moves on to input 0. Coming back to no pad also starts the
    // computer at level 0.
    if (++_inputTypes.at(slot) >= ControlManager::playerCount()) {
        _inputTypes[slot] = kNoPad;
        UIVersusSettings::GetPlayerInfo(slot)._aiLevel = 0;
    }
    RefleshInput();
}

void UIVersusInputSettings::RefleshInput() {
    for (int slot = 0; slot < std::ssize(_inputsText); ++slot) {
        const bool isInUse = slot < _settings->numUser();
        // The button around the text is switched, not just the text, so an unused slot cannot be
        // pressed either.
        _inputsText[slot]->GetComponentInParent<Button>()->object().SetActive(isInUse);
        if (isInUse) {
            _inputsText[slot]->SetText(Format(Localization::Get("VS_SEAT_INPUT"), slot + 1, DescribeInput(slot)));
        }
    }
}

std::string UIVersusInputSettings::DescribeInput(int slot) const {
    switch (GetInputType(slot)) {
        case eInputType::Local:
            return DescribeDevice(_inputTypes[slot]);
        case eInputType::Netw:
            return Localization::Get(LocalizedTextKey::VS_NETWORK);
        default:
            // The record may still hold the old type until `Apply`, so the description comes from
            // a copy set to the computer. The record itself stays unchanged.
            PlayerInfo computer = UIVersusSettings::GetPlayerInfo(slot).Clone();
            computer.SetInputType(eInputType::Cpu);
            return computer.GetInputDesc();
    }
}

// The first player's keyboard or touch screen is theirs even without a pad, and is then what they play with.
std::string UIVersusInputSettings::DescribeDevice(int input) {
    // With a pad in hand, input 0 is described like the others, as gamepad 1. The readiness test
    // comes first because the player is looked up only once the controllers are ready.
    if (input == 0 && !(Controllers::isReady() && Controllers::Player(0).hasPad())) {
        return Application::edition() == Edition::Phone ? Localization::Get("VS_TOUCH_SCREEN")
                                                        : Localization::Get(LocalizedTextKey::WORD_KEYBOARD);
    }
    return Format(Localization::Get(LocalizedTextKey::VS_GAMEPAD), input + 1);
}

bool UIVersusInputSettings::isPresent(int input) {
    // Input 0 is answered before the controllers are asked at all. For the others the range is
    // tested before the lookup, as a choice can lie beyond the players that exist.
    return input == 0 ||
           (Controllers::isReady() && input < Controllers::kPlayerCount && Controllers::Player(input).hasPad());
}

void UIVersusInputSettings::DropMissingPads() {
    bool dropped = false;
    for (int slot = 0; slot < _settings->numUser(); ++slot) {
        if (_inputTypes[slot] != kNoPad && !isPresent(_inputTypes[slot])) {
            _inputTypes[slot] = kNoPad;
            UIVersusSettings::GetPlayerInfo(slot)._aiLevel = 0;
            dropped = true;
        }
    }
    // This runs every frame, so the texts are rebuilt only when a slot really lost its pad.
    if (dropped) {
        RefleshInput();
    }
}

void UIVersusInputSettings::OnFrame() {
    constexpr int kLevelCount = 3;
    // Goes before the level is read, so a slot that lost its pad in this frame is back at level 0
    // before a step is added.
    DropMissingPads();
    const int slot = GetComponent<uGuiPadSelection>()->currentIndex();
    // The selection may stand on nothing or on a row that is no slot, so the index is checked
    // before it is used. Only the computer has a level to change.
    if (slot < 0 || slot >= _settings->numUser() || GetInputType(slot) != eInputType::Cpu) {
        return;
    }

    ControlManager& controls = *ControlManager::Instance();
    if (const int step =
            controls.GetGuiInputDown(eGUI_INPUT::RIGHT, 0) - controls.GetGuiInputDown(eGUI_INPUT::LEFT, 0)) {
        int& level = UIVersusSettings::GetPlayerInfo(slot)._aiLevel;
        // Adding the count keeps the remainder from going negative: left from 0 gives (0 - 1 + 3)
        // % 3 = 2, and right from 2 gives 6 % 3 = 0.
        level = (level + step + kLevelCount) % kLevelCount;
        RefleshInput();
    }
}

}  // namespace zentrox
