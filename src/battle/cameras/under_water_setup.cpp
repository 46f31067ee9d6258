/*
 * Listens to the spawner on the same object and gives each spawned creature that has a running
 * camera its own copy of the effect.
 */
#include "battle/cameras/under_water_setup.h"

#include "creatures/spawning/creature_spawner.h"
#include "engine/render/camera.h"

namespace zentrox {

REGISTER_COMPONENT(UnderWaterSetup);

void UnderWaterSetup::OnStart() { GetComponent<CreatureSpawner>()->onSpawn.Subscribe(this, &UnderWaterSetup::Fit); }

void UnderWaterSetup::Fit(Ref<SceneObject> creature) const {
    // Creatures without an enabled camera are skipped, so no effect is made for them.
    if (const auto camera = creature->GetComponentInChildren<Camera>(); camera && camera->enabled()) {
        const Ref<SceneObject> effect = Instantiate(_underwaterObject, camera->transform());
        effect->transform().SetLocalPosition(Vector3::zero);
        effect->SetActive(true);
    }
}

}  // namespace zentrox
