#pragma once

#include "battle/levels/level_spawn_data.h"
#include "engine/scene/component.h"

namespace zentrox {

/// Marks where an enemy of a level stands, while the level is being laid out. A level scene that is opened on its own
/// plays the level of the first marker it holds.
class LevelSpawnLocator : public Component {
public:
    const AssetRef<LevelSpawnData>& parentData() const { return _parentData; }

protected:
    void ListFields(FieldList& fields) override;

private:
    AssetRef<LevelSpawnData> _parentData;
};

}  // namespace zentrox
