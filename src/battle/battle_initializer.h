#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// Sets a battle scene up for the mode that was chosen before it loaded.
// TODO(battle): load the common battle scene, and start the mode's spawner.
class BattleInitializer : public SingletonBehaviour<BattleInitializer> {
public:
    MEMBER_ENUM(BattleMode, int, VERSUS, LEVEL, PRACTICE);

    static inline BattleMode battleMode = BattleMode::VERSUS;
};

}  // namespace zentrox
