#pragma once

#include "battle/battle_manager.h"

namespace zentrox {

/// The battle manager of a scene that plays a recorded battle back. It keeps the battle's rules, but its clock never
/// calls time up: a viewer at the keyboard picks whose camera shows instead, the spectator's or a player's.
class BattleManagerReplay : public BattleManager {
public:
    /// A second of battle time, and then the replay's controls show.
    Routine Wait();

protected:
    void ListFields(FieldList& fields) override;
    void OnFrame() override;

private:
    /// The player's view on the whole screen, or with -1 the spectator camera's.
    void ShowView(int index);

    Ref<SceneObject> _replayUi;
    int _view = -1;
    bool _wasWatching = false;
};

}  // namespace zentrox
