/*
 * Answers with a preset turn when one is set, and has `VoskAi` work out the struggle centre with
 * up for both arguments.
 */
#include "input/ai/input_player_dummy.h"

#include "input/ai/vosk_ai.h"

namespace zentrox {

REGISTER_COMPONENT(InputPlayerDummy);

Vector3 InputPlayerDummy::torqueRatio() {
    return _dummyTorqueInput != Vector3::zero ? _dummyTorqueInput : InputPlayer::torqueRatio();
}

Vector3 InputPlayerDummy::struggleCenterOfMass() { return m_VoskAi->CalcStruggleCenter(Vector3::up, Vector3::up); }

}  // namespace zentrox
