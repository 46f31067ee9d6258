#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// The call that opens a battle. It is active for as long as the fighters must wait.
// TODO(battle): the start sequence.
class UIReady : public SingletonBehaviour<UIReady> {};

}  // namespace zentrox
