#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// The campaign level that is being played.
// TODO(campaign): these answer as outside the campaign.
class CampaignManager : public SingletonBehaviour<CampaignManager> {
public:
    static bool isCampaign() { return false; }
    static bool isInfinit() { return false; }
    static bool NextLevelIsAvailable() { return false; }
    static int levelIndex() { return 0; }
    static int difficulty() { return 0; }
    /// Leaves the campaign: no stage and no level.
    static void ClarLevelIndex() {}
};

}  // namespace zentrox
