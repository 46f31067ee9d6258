#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class TextLocalizerBase;

/// Names the stage and the level of a campaign battle; hidden in every other battle, the practice arena among them.
class UICampaignDesc : public Component {
public:
    static bool isActive();

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    /// "Next level" goes on in the same scene.
    void OnFrame() override { ShowLevel(); }

private:
    void ShowLevel();

    Ref<TextLocalizerBase> _localizer;
    std::string _shown;
};

}  // namespace zentrox
