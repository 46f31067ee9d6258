/*
 * Answers a creature's input queries from its record player: action flags give the buttons and the
 * current record gives the arms. Without a record player no action is set and the arms are left
 * alone. Only the camera's turn is worked out locally, from the target that the AI component
 * names.
 */
#include "input/input_network.h"

#include "creatures/body/creature_body.h"
#include "input/ai/vosk_ai.h"
#include "net/records/record_player.h"

namespace zentrox {

REGISTER_COMPONENT(InputNetwork);

void InputNetwork::OnStart() {
    InputBase::OnStart();
    networkRecordPlayer = GetComponent<RecordPlayer>();
    m_VoskAi = GetComponent<VoskAi>();
}

Ref<CreatureBody> InputNetwork::currentTarget() { return m_VoskAi ? m_VoskAi->targetBody() : nullptr; }

// Asking for the turn also updates the lock-on: it is set while there is a target and released as
// soon as there is none.
float InputNetwork::inputCamRotY() {
    const Ref<CreatureBody> target = currentTarget();
    SetLockOn(static_cast<bool>(target));
    return target ? m_VoskAi->CameraTurnToward(target->groundPoint() - _myBody->groundPoint()) : 0;
}

void InputNetwork::ArmMotionRatio(int right, Vector3& arm, bool& /*craw*/, Vector3& /*cutoutRatio*/) {
    if (networkRecordPlayer && (right == 0 || right == 1)) {
        const NetworkRecord& record = networkRecordPlayer->currentRecord();
        arm = right == 0 ? record.armLeft : record.armRight;
    }
}

bool InputNetwork::IsPunching(int right) {
    return HasArmAction(right, ActionFlags::PunchingLeft, ActionFlags::PunchingRight);
}

bool InputNetwork::IsShoulderTrigger(int right) {
    return HasArmAction(right, ActionFlags::TriggerLeft, ActionFlags::TriggerRight);
}

bool InputNetwork::IsCrawClose(int right) { return HasArmAction(right, ActionFlags::LeftCraw, ActionFlags::RightCraw); }

bool InputNetwork::HasAction(ActionFlags action) const {
    return networkRecordPlayer && HasFlag(networkRecordPlayer->flag(), action);
}

// Any arm other than 0 or 1 gives false, even when both flags are set.
bool InputNetwork::HasArmAction(int arm, ActionFlags left, ActionFlags right) const {
    return (arm == 0 && HasAction(left)) || (arm == 1 && HasAction(right));
}

}  // namespace zentrox
