#pragma once

#include "engine/core/event.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// The counter of the player's souls.
// TODO(campaign): the balance and its count-up.
class UISouls : public SingletonBehaviour<UISouls> {
public:
    Event<> onChangeValueStart;
    Event<> onChangeValueEnd;
};

}  // namespace zentrox
