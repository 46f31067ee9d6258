#pragma once

#include "framework/singletons/singleton_behaviour_dont_destroy.h"

namespace zentrox {

/// Leads several players through the campaign together.
// TODO(online): co-op play. Until it comes, no session is a co-op one.
class NetworkCoop : public SingletonBehaviourDontDestroy<NetworkCoop> {
public:
    static bool IsCoop() { return false; }
    /// The players go on to the next level together.
    static void OnContinue() {}

    // The host decides for both players whether a result screen goes on or leaves.
    static bool isContinue() { return false; }
    static bool isRetreat() { return false; }
    static void SendContinue() {}
    static void SendRetread() {}
};

}  // namespace zentrox
