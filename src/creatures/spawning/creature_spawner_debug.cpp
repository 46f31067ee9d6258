/*
 * Adds the scene's own list of slots to the fields that the base lists.
 */
#include "creatures/spawning/creature_spawner_debug.h"

namespace zentrox {

REGISTER_COMPONENT(CreatureSpawnerDebug);

void CreatureSpawnerDebug::ListFields(FieldList& fields) {
    CreatureSpawner::ListFields(fields);
    fields.Add("_playerInfo", _playerInfo);
}

}  // namespace zentrox
