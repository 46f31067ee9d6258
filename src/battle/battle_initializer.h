#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// Makes a stage into a battle: picks the spawner for the kind of battle, and loads what all battles share.
class BattleInitializer : public SingletonBehaviour<BattleInitializer> {
public:
    MEMBER_ENUM(BattleMode, int, VERSUS, LEVEL, PRACTICE);

    /// Menus set it before they change to a stage.
    static inline BattleMode battleMode = BattleMode::VERSUS;

protected:
    void ListFields(FieldList& fields) override;
    Routine OnStartRoutine() override;

private:
    BattleMode ModeAsAuthored() const;
    Routine LoadPractice();

    std::vector<Ref<SceneObject>> _spawners;  ///< by battle mode
};

}  // namespace zentrox
