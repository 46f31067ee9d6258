#pragma once

namespace zentrox {

/// The practice battle.
// TODO(campaign): its lessons.
class TutorialPractice {
public:
    /// Its stage, in the stage catalogue.
    static inline int levelIndex = 0;
};

}  // namespace zentrox
