/*
 * Registers the marker component and lists its level reference for loading.
 */
#include "battle/levels/level_spawn_locator.h"

namespace zentrox {

REGISTER_COMPONENT(LevelSpawnLocator);

void LevelSpawnLocator::ListFields(FieldList& fields) { fields.Add("_parentData", _parentData); }

}  // namespace zentrox
