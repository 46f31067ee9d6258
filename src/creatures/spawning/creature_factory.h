#pragma once

#include "engine/core/callback.h"
#include "framework/match/player_info.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class ArmController;
class Camera;
class CreatureBody;
class GadgetMountPoints;
class IBattleCamera;
class LevelSpawnData;

/// Turns a player's slot into a creature that can fight: loads it, gives it its team, input, camera and network
/// identity, and puts its gadgets in its hands.
class CreatureFactory : public SingletonBehaviour<CreatureFactory> {
public:
    /// Given the creature's object some frames later; or nothing, after an error, when it could not be made.
    using Spawned = Callback<Ref<SceneObject>>;
    using GadgetTypes = std::array<eGadgetType, 2>;

    struct Placement {
        Vector3 position;  ///< on the ground
        Quaternion rotation;
        Vector3 scale = Vector3::one;
    };

    void Spawn(const PlayerInfo& info, const Transform& point, Spawned onSpawned);
    void Spawn(const PlayerInfo& info, const Placement& placement, Spawned onSpawned);
    /// Only loads and places the creature: nothing of the slot but its kind is applied.
    void Spawn(const PlayerInfo& info, GadgetTypes gadgets, Spawned onSpawned, const Placement& placement, int color);

    /// Take and give back the templates of a campaign wave.
    void Preload(const LevelSpawnData& wave);
    static void Unload(const LevelSpawnData& wave);

    /// These do nothing offline.
    static void AddNetwork(SceneObject& creature, bool local, const PlayerInfo& info);
    static void AddNetworkGadget(SceneObject& gadget, bool local, const PlayerInfo& info, int hand);

    /// The zone's wall, of which each camera gets its own. Empty before the first spawn.
    Ref<SceneObject> areaRendererPrefab;

protected:
    void ListFields(FieldList& fields) override;
    void OnDestroy() override;

private:
    /// A component that outlasts the battle, for routines that must.
    static Component& LoadParent();

    Routine SpawnExec(PlayerInfo info, GadgetTypes gadgets, Spawned onSpawned, Placement placement, int color);
    Routine LoadCreatureCamera();
    Routine LoadDownSphere();
    Routine LoadTemplates(eCreatureType creature, GadgetTypes gadgets);

    void Configure(SceneObject& creature, const PlayerInfo& info, const Spawned& onSpawned);
    Ref<IBattleCamera> FitCamera(CreatureBody& body, const PlayerInfo& info) const;
    Routine EquipExec(PlayerInfo info, Ref<GadgetMountPoints> mounts, Ref<ArmController> arms, Spawned onSpawned);

    Ref<Camera> _creatureCamera;
    Ref<SceneObject> _downSphere;
};

}  // namespace zentrox
