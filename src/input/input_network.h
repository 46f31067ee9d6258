#pragma once

#include "input/input_base.h"
#include "net/records/action_flags.h"

namespace zentrox {

class RecordPlayer;
class VoskAi;

/// The input of a creature whose decisions were made elsewhere: by a peer, or in the battle that a replay shows. It
/// repeats what the creature's record player has been told.
class InputNetwork : public InputBase {
public:
    /// Chosen here and not sent, so that a camera can follow the creature as it would a local one.
    virtual Ref<CreatureBody> currentTarget();
    float inputCamRotY() override;

    ePoseMode isMotionMode() override { return ePoseMode::All; }
    void ArmMotionRatio(int right, Vector3& arm, bool& craw, Vector3& cutoutRatio) override;

    bool isDash() override { return HasAction(ActionFlags::Dash); }
    bool isJumping() override { return HasAction(ActionFlags::Jump); }
    bool IsPunching(int right) override;
    bool IsShoulderTrigger(int right) override;
    bool IsCrawClose(int right) override;

protected:
    void OnStart() override;

private:
    bool HasAction(ActionFlags action) const;
    bool HasArmAction(int arm, ActionFlags left, ActionFlags right) const;

    Ref<RecordPlayer> networkRecordPlayer;
    Ref<VoskAi> m_VoskAi;
};

}  // namespace zentrox
