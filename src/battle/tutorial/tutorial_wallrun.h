#pragma once

#include "battle/tutorial/tutorial.h"

namespace zentrox {

/// The lesson on running up walls: 3 s on a wall, or up to a marker's height. There is no teacher.
class TutorialWallrun : public Tutorial {
public:
    /// Below this the creature does not count as up on the wall.
    static constexpr float kOnWallHeight = 1.6998186f;
    static constexpr float kOnWallTime = 3.0f;

protected:
    void ListFields(FieldList& fields) override;
    Routine TutorialExec() override;

    Ref<Transform> _endHeight;
};

}  // namespace zentrox
