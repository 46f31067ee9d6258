#pragma once

#include "framework/scenes/scene_manager.h"

namespace zentrox {

class Text;

/// The sign that shows on the cover while a scene loads.
class UILoading : public Component {
public:
    /// False when it was shown already.
    bool Activate();
    void Deactivate() { object().SetActive(false); }
    /// Colours the sign, so that a load that hangs shows where.
    void SetLoadingPhase(SceneManager::eLoadingPhase phase);

protected:
    void ListFields(FieldList& fields) override;

private:
    Ref<Text> _text;
};

}  // namespace zentrox
