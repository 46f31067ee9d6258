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

private:
    Ref<TextLocalizerBase> _localizer;
};

}  // namespace zentrox
