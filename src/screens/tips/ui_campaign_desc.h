#pragma once

#include "engine/core/math/vector.h"
#include "engine/scene/component.h"

namespace zentrox {

class TextLocalizerBase;
class UiRect;

/// Names the stage and the level of a campaign battle; hidden in every other battle, the practice arena among them.
/// It keeps clear of what lies over the HUD's markers, such as the touch controls' portraits of the enemies beside it.
class UICampaignDesc : public Component {
public:
    static bool isActive();

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnLateFrame() override;
    /// "Next level" goes on in the same scene.
    void OnFrame() override { ShowLevel(); }

private:
    void ShowLevel();
    void KeepClear();

    Ref<TextLocalizerBase> _localizer;
    std::string _shown;
    Ref<UiRect> _rect;
    Vector2 _offset;
    Vector2 _clearance;  ///< added to its own offset
};

}  // namespace zentrox
