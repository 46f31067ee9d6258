#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class BattleLog;

/// The list of the player's latest online matches.
// TODO(online): the list and its details.
class UIBattleLog : public Component {
public:
    bool isRootActive() const { return false; }
    void Switch() {}
};

/// Who took part in one match, and how it went.
class UIBattleLogDetails : public Component {
public:
    void SetLog(const BattleLog* /*log*/) {}

    bool animate = false;  ///< plays its entrance when it is next shown
};

}  // namespace zentrox
