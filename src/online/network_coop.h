#pragma once

#include "framework/singletons/singleton_behaviour_dont_destroy.h"

namespace zentrox {

/// Leads several players through the campaign together. TODO(online)
class NetworkCoop : public SingletonBehaviourDontDestroy<NetworkCoop> {
public:
    static bool IsCoop() { return false; }
};

}  // namespace zentrox
