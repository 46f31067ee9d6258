#pragma once

#include "engine/scene/component.h"
#include "framework/match/match_rule.h"
#include "framework/util/behavior_action.h"

namespace zentrox {

/// The lobby of online versus.
// TODO(online): its pages.
class UINetwork : public Component {
public:
    enum class eScreen { Root, SearchSettings, SearchResult, WatchingSettings };

    static inline eScreen currentScreen = eScreen::Root;

    void ToRoot() {}
    /// To the search for a match to watch.
    void ToView() {}
    /// False on the root page, from which the set-up steps back instead.
    bool Back() { return false; }
    void AskReMatch() {}
    void StartServer(eMatchRule /*rule*/, const BehaviorAction<bool>& result, bool /*listed*/,
                     const std::string& /*password*/) {
        result.Do(false);
    }
};

}  // namespace zentrox
