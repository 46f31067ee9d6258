/*
 * Registers the measuring components and lists the fields of the stored poses and components under
 * fixed names. The one piece of behaviour here is the constant forward input that VelocityRecorder
 * sets.
 */
#include "net/records/recording_aids.h"

#include "creatures/body/creature_body.h"
#include "input/ai/input_player_dummy.h"

namespace zentrox {

REGISTER_COMPONENT(JumpRecorder);
REGISTER_COMPONENT(VelocityRecorder);
REGISTER_COMPONENT(VelocityRecorderTester);

void SyncerPoseData::ListFields(FieldList& fields) {
    fields.Add("localRotationL", localRotationL);
    fields.Add("perfactRotation", perfactRotation);
    fields.Add("positions", positions);
    fields.Add("targetPos", targetPos);
}

void LegPoseData::ListFields(FieldList& fields) {
    // One name per stored leg is needed here and in the right-hand list, as the loop below indexes
    // both up to `kStoredLegsPerSide`.
    static constexpr std::array kLeftNames{"localRotationL0", "localRotationL1", "localRotationL2", "localRotationL3",
                                           "localRotationL4"};
    static constexpr std::array kRightNames{"localRotationR0", "localRotationR1", "localRotationR2", "localRotationR3",
                                            "localRotationR4"};
    // Leg 0 is listed as "localRotationL0" and "localRotationR0", and so on up to leg 4. Each
    // entry is that leg's whole vector of link rotations.
    for (std::size_t leg = 0; leg < kStoredLegsPerSide; ++leg) {
        fields.Add(kLeftNames[leg], localRotationL[leg]);
        fields.Add(kRightNames[leg], localRotationR[leg]);
    }
    fields.Add("leftTargets", leftTargets);
    fields.Add("rightTargets", rightTargets);
}

void JumpRecorder::ListFields(FieldList& fields) {
    fields.Add("_dummy", _dummy);
    fields.Add("_cb", _cb);
    fields.Add("_altMin", _altMin);
    fields.Add("_altMax", _altMax);
    fields.Add("done", done);
}

// The creature must carry an InputPlayerDummy, since the result is used without a check.
void VelocityRecorder::OnStart() { GetComponent<InputPlayerDummy>()->_dummyLocalInput = Vector3::forward; }

void VelocityRecorderTester::ListFields(FieldList& fields) { fields.Add("_testType", _testType); }

}  // namespace zentrox
