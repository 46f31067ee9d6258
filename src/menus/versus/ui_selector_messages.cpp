#include "menus/versus/ui_selector.h"

// TODO(online): the messages by which devices show each other their choices, and the host starts the battle.
namespace zentrox {

void UISelector::SendSelector(uint8_t /*reply*/) {}

void UISelector::RecvSelector(MessageReader& /*reader*/) {}

void UISelector::SendVersusStart() {}

void UISelector::RecvVersusStart(MessageReader& /*reader*/) {}

void UISelector::OnRecvProfile() {}

void UISelector::RefleshElements() {}

}  // namespace zentrox
