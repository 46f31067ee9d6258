#include "engine/scene/component.h"
#include "engine/scene/scenes.h"

namespace zentrox {

/// A debugging aid that hangs its object on the player's creature.
class DebugArm : public Component {
protected:
    void OnStart() override {
        if (const Ref<SceneObject> player = Scenes::FindByTag("Player")) {
            transform().SetParent(player->transform(), false);
        }
    }
};

REGISTER_COMPONENT(DebugArm);

}  // namespace zentrox
