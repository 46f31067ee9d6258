#pragma once

#include "engine/audio/audio_clip.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class CreatureBody;

/// The music of a stage, and on a campaign boss level its great moment: once the boss has been in hyper mode and left
/// it, the great gun drops from the sky into its right claw.
class StageGmmickVacant : public Component {
public:
    static constexpr float kDropHeight = 30;  ///< above the boss's centre
    static constexpr float kDropSpeed = 20;   ///< units a second
    static constexpr float kDropDelay = 5;    ///< seconds after the hyper mode ends

protected:
    void ListFields(FieldList& fields) override;
    Routine OnStartRoutine() override;

private:
    Routine BossRoutine(Ref<CreatureBody> boss);

    AssetRef<AudioClip> _normalBgm;  ///< of campaign battles
    AssetRef<AudioClip> _bossBgm;    ///< of the others, and of a boss once it turns hyper
};

}  // namespace zentrox
