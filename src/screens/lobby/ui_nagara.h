#pragma once

#include "engine/scene/component.h"
#include "online/network_manager_vosk.h"

namespace zentrox {

class UISelector;
class uGuiPadSelection;

/// Offers a host something to do while its room fills: a practice battle on the chosen stage, the rest of the game
/// from the title on, or, where there is a window, minimising it. The room stays open, and the host is brought back to
/// the selection once it has filled.
class UINagara : public Component {
public:
    MEMBER_ENUM(eState, int, Normal, Minimum, Done);

    /// Opens or closes the panel's lines; when the panel is not shown, asks whether to practise.
    void Switch();
    void ToTraining();
    void ToCampaign();
    void ToMinimize();
    void OnFilledPlayers(NetworkManagerVosk::WaitingMode mode);

    /// The window can be minimised here.
    static bool canMinimize();
    static void MinimizeWindow();
    static void MormalWindow();

    eState state() const { return _state; }

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnFrame() override;

private:
    static constexpr int kMinimizeLine = 1;

    eState _state = eState::Normal;
    Ref<uGuiPadSelection> _selection;
    Ref<UISelector> _selector;
};

}  // namespace zentrox
