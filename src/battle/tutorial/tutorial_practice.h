#pragma once

#include "battle/tutorial/tutorial.h"

namespace zentrox {

/// The practice arena: no lesson and never a running tutorial. It puts the practice target on the stage's practice
/// spot, and lets a lone player fill the hyper gauge with the hyper button.
class TutorialPractice : public Tutorial {
public:
    /// The practice stage, in the stage catalogue.
    static inline int levelIndex = 0;

    std::string levelName() const override { return {}; }
    bool isTutorialExec() const override { return false; }

protected:
    void ListFields(FieldList& fields) override;
    void Initialize() override;
    Routine TutorialExec() override;

    Ref<Transform> _root;
    Ref<SceneObject> _target;
};

}  // namespace zentrox
