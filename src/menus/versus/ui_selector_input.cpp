/*
 * Turns pad presses into steps through the versus selection. ReadPads lets the first pad drive the
 * slot in mainPlayerOparateIndex, and each local player with a pad of his own drives his own slot.
 * StepPad takes one snapshot of the presses and hands it to the step method that fits the slot's
 * entry in playerStates. Changes of state go through SetPlayerState, which keeps check mark,
 * highlights, sound and network flag in line with it.
 */
#include "creatures/creature_dictionary.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"
#include "framework/match/player_info.h"
#include "framework/sound/sound_manager.h"
#include "input/control_manager.h"
#include "menus/versus/ui_selector.h"
#include "menus/versus/ui_selector_element.h"
#include "menus/widgets/util_ui.h"
#include "screens/versus/ui_stage_sel.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

using enum UISelector::eSTATE;

// One pad's presses, read once per step, so that the branches of a step all judge the same input.
struct UISelector::Presses {
    Presses(ControlManager& controls, int pad)
        : down(controls.GetGuiInputDown(eGUI_INPUT::DOWN, pad)),
          up(controls.GetGuiInputDown(eGUI_INPUT::UP, pad)),
          right(controls.GetGuiInputDown(eGUI_INPUT::RIGHT, pad)),
          left(controls.GetGuiInputDown(eGUI_INPUT::LEFT, pad)),
          decide(controls.GetGuiInputDown(eGUI_INPUT::DECIDE, pad)),
          cancel(controls.GetGuiInputDown(eGUI_INPUT::CANCEL, pad)),
          start(controls.GetGuiInputDown(eGUI_INPUT::START, pad)) {}

    bool retreat() const { return up || cancel; }
    bool anyDirection() const { return down || up || right || left; }
    /// +1, -1 or 0.
    int sideways() const { return right ? +1 : -static_cast<int>(left); }

    bool down, up, right, left, decide, cancel, start;
};

// Besides its own slot, the first pad chooses for the computer, and for a player who has no other pad to do it with.
bool UISelector::IsEditedByFirstPad(int slot) {
    const PlayerInfo& player = GetPlayerInfo(slot);
    // With a ControlManager::playerCount() of 2, an inputIndex of 1 counts as a pad of his own,
    // while 0 and 2 leave a local player to the first pad.
    const bool hasOwnPad = player.inputIndex > 0 && player.inputIndex < ControlManager::playerCount();
    return slot == 0 || player.inputType == eInputType::Cpu || (player.inputType == eInputType::Local && !hasOwnPad);
}

bool UISelector::isSharedByPads() const {
    for (int slot = 1; slot < playerCount(); ++slot) {
        if (GetPlayerInfo(slot).inputType == eInputType::Local && !IsEditedByFirstPad(slot)) {
            return true;
        }
    }
    return false;
}

void UISelector::ReadPads() {
    if (_teamChangeButton && _teamChangeButton->object().activeInHierarchy() &&
        ControlManager::Instance()->GetButtonDown(0, eBUTTONS::FaceLeft)) {
        TeamChange();
    }

    // The first pad's slot can move on during this call. The loop passes over the slots that pad
    // edits, so no slot is stepped twice.
    StepPad(0, mainPlayerOparateIndex);
    for (int slot = 1; slot < playerCount(); ++slot) {
        if (const PlayerInfo& player = GetPlayerInfo(slot);
            player.inputType == eInputType::Local && !IsEditedByFirstPad(slot)) {
            StepPad(player.inputIndex, slot);
        }
    }
}

void UISelector::StepPad(int pad, int slot) {
    const Ref<UISelectorElement> panel = GetElement(slot);
    // Comes before the picker check, so colour and computer level can still be changed while a
    // picker is open.
    ReadShoulders(pad, *panel);
    if (panel->isGridSelecting() || (pad == 0 && uGuiPadSelection::IsAnyActivePad(0))) {
        return;
    }

    const Presses presses(*ControlManager::Instance(), pad);
    const eSTATE state = playerStates[slot];
    if (state == FINISHED) {
        if (presses.retreat()) {
            SoundManager::PlaySystemSound(SoundManager::eSystemSound::Cancel);
            SetPlayerState(slot, GADGET_L);
        }
        return;
    }
    if (presses.start) {
        // Start skips the rest of the slot: from CREATURE_SEL the state is first raised to
        // GADGET_L, and NextPlayerState goes on from there. A slot at STAGE is not set back by
        // this.
        SetPlayerState(slot, std::max(state, GADGET_L));
        NextPlayerState(slot, pad);
        return;
    }

    if (state != BACK && presses.anyDirection()) {
        uGuiPadSelection::CursorSoundEffect();
    }
    if (state == CREATURE_SEL) {
        StepCreature(pad, slot, presses);
    } else if (state == GADGET_R || state == GADGET_L) {
        StepGadget(pad, slot, presses);
    } else if (state == STAGE) {
        StepStage(pad, slot, presses);
    } else if (presses.down) {
        SetPlayerState(slot, CREATURE_SEL);
    } else if (presses.decide || presses.cancel) {
        Back();
    }
}

void UISelector::ReadShoulders(int pad, UISelectorElement& panel) {
    ControlManager& controls = *ControlManager::Instance();
    // With keyboard and mouse, some of the arms' buttons are also the click and the decide key.
    if (ControlManager::DeviceOf(pad) == eControlDevice::Mouse || controls.GetGuiInputDown(eGUI_INPUT::DECIDE, pad)) {
        return;
    }
    for (const int right : {0, 1}) {
        const int step = right ? +1 : -1;
        if (controls.GetButtonDown(pad, ShoulderOf(right))) {
            panel.ChangeColor(step);
        }
        if (controls.GetButtonDown(pad, TriggerOf(right))) {
            panel.ChangeCpuLevel(step);
        }
    }
    // There the triggers are the mouse's buttons, so a key of its own steps through the levels.
    if (ControlManager::DeviceOf(pad) == eControlDevice::Keybord && controls.GetButtonDown(pad, eBUTTONS::Back)) {
        panel.ChangeCpuLevel(+1);
    }
}

void UISelector::StepCreature(int pad, int slot, const Presses& presses) {
    if (presses.sideways() != 0) {
        SetCreature(slot, CreatureDictionary::Instance()->NextCreature(GetCreature(slot), presses.sideways()));
    }

    if (presses.down) {
        SetPlayerState(slot, GADGET_R);
    } else if (presses.decide) {
        GetElement(slot)->StartCreatureSelect(pad);
    } else if (pad == 0 && slot > 0 && presses.retreat()) {
        // Has to stay ahead of the next two branches: in a later slot, the first pad's up or
        // cancel returns to an earlier slot instead of reaching the back button or Back().
        ReturnToPreviousSlot();
    } else if (pad == 0 && presses.up) {
        SetPlayerState(slot, BACK);
        _backButton->Focus();
    } else if (presses.cancel && !presses.up) {
        Back();
    }
}

void UISelector::StepGadget(int pad, int slot, const Presses& presses) {
    const eSTATE state = playerStates[slot];
    const int hand = GetRightFromState(state);
    if (presses.sideways() != 0) {
        CycleGadget(slot, hand, presses.sideways());
    }

    if (presses.retreat()) {
        SetPlayerState(slot, state == GADGET_L ? GADGET_R : CREATURE_SEL);
    } else if (presses.down) {
        NextPlayerState(slot, pad);
    } else if (presses.decide) {
        GetElement(slot)->StartGadgetSelect(hand, pad);
    }
}

void UISelector::StepStage(int pad, int slot, const Presses& presses) {
    if (_stageSel->object().activeSelf()) {
        return;
    }
    if (pad == 0 && _isOnFight) {
        StepFight(slot, presses);
        return;
    }
    if (presses.sideways() != 0 && !isRankMatch()) {
        CycleStage(presses.sideways());
    }

    if (presses.retreat()) {
        SetPlayerState(slot, GADGET_L);
    } else if (pad == 0 && presses.down && _fightButton) {
        SetOnFight(slot, true);
    } else if (presses.decide && !presses.down) {
        ChangeStage(pad, slot);
    }
}

void UISelector::StepFight(int slot, const Presses& presses) {
    if (presses.retreat()) {
        SetOnFight(slot, false);
    } else if (presses.decide) {
        SetPlayerState(slot, FINISHED);
    }
}

void UISelector::SetOnFight(int slot, bool on) {
    _isOnFight = on;
    // The fight button is not a state of its own; the slot stays at STAGE and _isOnFight tells the
    // two buttons apart. Turning the stage highlight off clears the panel's cursor, so it must
    // come before the cursor is put on the fight button.
    ShowHighlight(slot, STAGE, !on);
    if (on) {
        GetElement(slot)->SetCursorPos(_fightButton);
    }
}

void UISelector::CycleGadget(int slot, int hand, int step) {
    const GadgetDictionary& catalogue = *GadgetDictionary::Instance();
    // When the other hand's gadget takes both hands, cycling goes on from the last gadget that
    // this hand held by itself.
    const bool isTaken = catalogue.GetGadgetInfo(GetGadget(slot, 1 - hand))->isTwoHand();
    eGadgetType type = isTaken ? GetElement(slot)->GetPrevGadget(hand) : GetGadget(slot, hand);

    // Bounded by gadgetCount(), so it ends even if nothing is available in versus. If B lies
    // between A and C and is not available, a step of +1 from A passes over B and sets C. Coming
    // back to the gadget already held sets nothing.
    for (int tried = 0; tried < catalogue.gadgetCount(); ++tried) {
        type = catalogue.NextGadget(type, step);
        if (catalogue.GetGadgetInfo(type)->versusAvailable()) {
            if (type != GetGadget(slot, hand)) {
                SetGadget(slot, hand, type, true, true);
            }
            return;
        }
    }
}

void UISelector::NextPlayerState(int slot, int pad) {
    if (const eSTATE state = playerStates[slot]; state != GADGET_L) {
        SetPlayerState(slot, static_cast<eSTATE>(ToInt(state) + 1));
        return;
    }
    // A player with another pad has just his own slot to fill, so he is finished here and does not
    // go on to STAGE.
    if (pad != 0) {
        SetPlayerState(slot, FINISHED);
        return;
    }

    // The first pad goes on to the next slot that it edits. If slot 1 is a local player with his
    // own pad and slot 2 is the computer, it passes from 0 to 2 and slot 0 is finished. With no
    // such slot left, it goes to STAGE.
    for (int next = slot + 1; next < playerCount(); ++next) {
        if (IsEditedByFirstPad(next)) {
            mainPlayerOparateIndex = next;
            SetPlayerState(next, CREATURE_SEL);
            SetPlayerState(slot, FINISHED);
            return;
        }
    }
    SetPlayerState(slot, STAGE);
}

void UISelector::ReturnToPreviousSlot() {
    // The slot being left keeps CREATURE_SEL as its state, so no state change will put out its
    // name highlight.
    GetElement(mainPlayerOparateIndex)->SetNameHighlight(false);
    // Needs an index above 0, which StepCreature ensures with its test of slot. The loop then
    // stops at slot 0 at the latest, since IsEditedByFirstPad is true for it whatever its input
    // type.
    do {
        --mainPlayerOparateIndex;
    } while (!IsEditedByFirstPad(mainPlayerOparateIndex));
    SetPlayerState(mainPlayerOparateIndex, GADGET_L);
}

void UISelector::SetPlayerState(int slot, eSTATE state) {
    if (slot == mainPlayerOparateIndex) {
        _isOnFight = false;
    }
    const eSTATE previous = std::exchange(playerStates.at(slot), state);
    GetElement(slot)->SetChecked(state == FINISHED);
    // Off comes before on: if the same state is set again, the other order would leave its
    // highlight dark.
    ShowHighlight(slot, previous, false);
    ShowHighlight(slot, state, true);

    if (state == previous) {
        return;
    }
    isNetworkDirty |= state == FINISHED || previous == FINISHED;
    if (state == FINISHED) {
        SoundManager::PlaySystemSound(SoundManager::eSystemSound::Decide);
    }
    // StepCreature gave the back button the UI focus on the way into BACK, and it would keep it if
    // it were not released here.
    if (previous == BACK) {
        UiEvents::SetFocused(nullptr);
    }
}

void UISelector::ShowHighlight(int slot, eSTATE state, bool on) {
    UISelectorElement& panel = *GetElement(slot);
    if (state == CREATURE_SEL) {
        panel.SetNameHighlight(on);
    } else if (state == GADGET_R || state == GADGET_L) {
        panel.SetGadgetHighlight(GetRightFromState(state), on);
    } else if (state == STAGE) {
        panel.SetCursorPos(on ? _stageButton : nullptr);
    }
}

void UISelector::RefleshStageHighlight() {
    const bool onStage = playerStates[mainPlayerOparateIndex] == STAGE && uGuiPadSelection::isButtonDevice();
    // The last value is remembered, so the button is touched when its light changes and not on
    // each call.
    if (const bool lit = onStage && !_isOnFight; std::exchange(_isStageLit, lit) != lit) {
        UtilUI::SetButtonHighlights(*_stageButton, lit);
    }
    if (const bool lit = onStage && _isOnFight; _fightButton && std::exchange(_isFightLit, lit) != lit) {
        UtilUI::SetButtonHighlights(*_fightButton, lit);
    }
}

}  // namespace zentrox
