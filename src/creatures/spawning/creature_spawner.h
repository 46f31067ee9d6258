#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// Brings the creatures of a match into its battle.
// TODO(battle): spawning.
class CreatureSpawner : public SingletonBehaviour<CreatureSpawner> {};

}  // namespace zentrox
