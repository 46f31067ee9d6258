/*
 * Turns left and right into a signed step or slider movement, with both directions at once
 * cancelling to 0.
 */
#include "menus/settings/row_input.h"

#include "input/control_manager.h"

namespace zentrox::RowInput {

int Step() {
    ControlManager& controls = *ControlManager::Instance();
    return controls.GetGuiInputDown(eGUI_INPUT::RIGHT, 0) - controls.GetGuiInputDown(eGUI_INPUT::LEFT, 0);
}

float Sweep() {
    constexpr float kSharePerSecond = 0.5f;
    const ControlManager& controls = *ControlManager::Instance();
    const int direction = controls.GetGuiInput(eGUI_INPUT::RIGHT, 0) - controls.GetGuiInput(eGUI_INPUT::LEFT, 0);
    // Unscaled time keeps a full sweep at two seconds, whatever the time scale.
    return static_cast<float>(direction) * kSharePerSecond * Time::unscaledDelta();
}

}  // namespace zentrox::RowInput
