/*
 * Loads the templates a creature needs, builds it from them and hands it to a callback. The Spawn
 * overloads without a gadget list wrap that callback so that the new creature passes through
 * Configure first; all of them end in SpawnExec, which loads, checks, builds and reports. The
 * shared templates are kept in fields after the first spawn, while creature and gadget templates
 * belong to the two dictionaries. The network functions give a finished object its identity and
 * gather the networked components it has at that moment.
 */
#include "creatures/spawning/creature_factory.h"

#include "battle/levels/level_spawn_data.h"
#include "creatures/appearance/material_replacer.h"
#include "creatures/body/creature_body.h"
#include "creatures/creature_dictionary.h"
#include "creatures/tuning/parameter_holder.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/assets/bundles.h"
#include "engine/render/camera.h"
#include "framework/assets/asset_bundle_unloader.h"
#include "framework/scenes/scene_manager.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "net/network_manager.h"
#include "net/network_platform_identity.h"
#include "net/records/network_record_player.h"
#include "online/regulation.h"

namespace zentrox {
namespace {

/// The screen stays covered this long after a creature appears, while it finds its feet.
constexpr float kSettleSeconds = 0.5f;
// Spaces out the gadget ids of different creatures. A hand index must stay below this number, or
// it would run into the next creature's range.
constexpr int kGadgetIdsPerCreature = 10;

/// The row whose template must be loaded for that type, if there is one.
const AssetInfo* GadgetAsset(eGadgetType type) {
    // Gives null both for an unknown type and for a row without an asset name, so callers can skip
    // an empty hand with one test.
    const auto* row = GadgetDictionary::Instance()->GetGadgetInfo(type);
    return row && !row->assetName().empty() ? row : nullptr;
}

/// Makes the object networked with all its networked components, in their order.
NetworkPlatformIdentity& AddIdentity(SceneObject& object, bool local, int networkId) {
    NetworkPlatformIdentity& identity = *object.AddComponent<NetworkPlatformIdentity>();
    // Only components present now are found. One that is added later has to be passed to
    // AddBehaviour by hand, as AddNetwork does with its NetworkRecordPlayer.
    for (const Ref<INetworkPlatformBehaviour>& behaviour : object.GetComponents<INetworkPlatformBehaviour>()) {
        identity.AddBehaviour(behaviour);
    }
    identity.SetLocal(local);
    identity.SetNetworkId(networkId);
    return identity;
}

Ref<SceneObject> Build(const CreatureDictionary::CreatureInfo& kind, const PlayerInfo& info,
                       CreatureFactory::Placement placement, int color) {
    // The template must be loaded by now; SpawnExec checks this before it calls.
    const Ref<SceneObject> original = kind.asset();
    if (const Ref<CreatureBody> body = original->GetComponent<CreatureBody>()) {
        placement.position.y += body->groundHeight();
    }
    // On the template, because the creature's parts measure themselves as they are created.
    original->transform().SetLocalScale(placement.scale * kind.parameter()->_defaultScale);
    // The scale set above stays on the template. It is assigned and not multiplied, so building
    // the same kind again does not make it grow.
    const Ref<SceneObject> creature = Instantiate(original, placement.position, placement.rotation);

    // The slot's own values, or none, go into the holder before the regulation is applied to it.
    if (Regulation::isApplyRegulationParam()) {
        const Ref<ParameterHolder> holder = creature->GetComponent<ParameterHolder>();
        holder->SetUnitParam(info.unitParam() ? std::optional(*info.unitParam()) : std::nullopt);
        Regulation::Apply(kind.pcType(), info.inputType, holder);
    }
    creature->AddComponent<AssetBundleUnloaderInfo>()->SetAssetInfo(kind.normalAsset);
    // Colour 0 leaves the creature as its template has it.
    if (const Ref<MaterialReplacer> colors = creature->GetComponent<MaterialReplacer>(); colors && color > 0) {
        colors->SetColor(color);
    }
    return creature;
}

}  // namespace

REGISTER_COMPONENT(CreatureFactory);

void CreatureFactory::ListFields(FieldList& fields) {
    fields.Add("_creatureCamera", _creatureCamera);
    fields.Add("areaRendererPrefab", areaRendererPrefab);
    fields.Add("_downSphere", _downSphere);
}

void CreatureFactory::OnDestroy() {
    SingletonBehaviour::OnDestroy();
    CreatureDictionary::Instance()->UnloadAll();
    GadgetDictionary::Instance()->UnloadAll();
}

Component& CreatureFactory::LoadParent() { return *SceneManager::Instance(); }

void CreatureFactory::Spawn(const PlayerInfo& info, const Transform& point, Spawned onSpawned) {
    Spawn(info, Placement{point.position(), point.rotation()}, std::move(onSpawned));
}

void CreatureFactory::Spawn(const PlayerInfo& info, const Placement& placement, Spawned onSpawned) {
    // The callback runs after Spawn has returned, so it holds copies of the slot and of onSpawned.
    // A creature that could not be made skips Configure, and the caller still gets its answer.
    const auto configure = [this, info, onSpawned](Ref<SceneObject> creature) {
        creature ? Configure(*creature, info, onSpawned) : onSpawned(nullptr);
    };
    Spawn(info, info.gadGet, {this, configure}, placement, info.color);
}

void CreatureFactory::Spawn(const PlayerInfo& info, GadgetTypes gadgets, Spawned onSpawned, const Placement& placement,
                            int color) {
    StartRoutine(SpawnExec(info, gadgets, std::move(onSpawned), placement, color));
}

// The parameters are taken by value because the routine goes on after its caller has returned,
// when references to the caller's objects could dangle.
Routine CreatureFactory::SpawnExec(PlayerInfo info, GadgetTypes gadgets, Spawned onSpawned, Placement placement,
                                   int color) {
    // Registered before the first load is awaited and removed at the very end. Both outcomes below
    // reach that end, so a failed spawn does not leave the wait behind.
    SceneManager::AddFadeWait(this);
    co_await LoadCreatureCamera();
    co_await LoadDownSphere();

    const CreatureDictionary::CreatureInfo* kind = CreatureDictionary::Instance()->GetCreatureInfo(info.creatureType);
    if (kind) {
        co_await LoadTemplates(info.creatureType, gadgets);
    }
    // An unknown kind and a failed load both end up here. The camera and the down sphere are
    // required too, since Configure instantiates them; areaRendererPrefab is not, and FitCamera
    // does without it.
    if (kind && kind->asset() && _creatureCamera && _downSphere) {
        onSpawned(Build(*kind, info, placement, color));
    } else {
        Log::Error("a creature of the kind {0} cannot be made", info.creatureType);
        onSpawned(nullptr);
    }

    // The callback has already run at this point, so the delay holds back only the fade and not
    // the caller.
    co_await RealSeconds(kSettleSeconds);
    SceneManager::RemoveFadeWait(this);
}

Routine CreatureFactory::LoadCreatureCamera() {
    // Loaded by the first spawn and reused by later ones. After a failed load the field is still
    // empty, so the next spawn tries again.
    if (!_creatureCamera) {
        const Ref<SceneObject> loaded = co_await Bundles::LoadTemplateAsync("creature_camera", "CreatureCamera");
        _creatureCamera = loaded ? loaded->GetComponent<Camera>() : nullptr;
    }
    if (!areaRendererPrefab) {
        areaRendererPrefab = co_await Bundles::LoadTemplateAsync("areazone", "AreaZone");
    }
}

Routine CreatureFactory::LoadDownSphere() {
    if (!_downSphere) {
        _downSphere = co_await Bundles::LoadTemplateAsync("down_sphere", "DownSphere");
    }
}

Routine CreatureFactory::LoadTemplates(eCreatureType creature, GadgetTypes gadgets) {
    // All loads are started before the first is awaited, so they can overlap and the wait is not
    // the sum of them. The creature's kind must exist, which SpawnExec has checked.
    std::vector loads{StartRoutine(CreatureDictionary::Instance()->GetCreatureInfo(creature)->Load())};
    for (const eGadgetType type : gadgets) {
        if (const AssetInfo* gadget = GadgetAsset(type)) {
            loads.push_back(StartRoutine(gadget->Load()));
        }
    }
    for (const RoutineHandle load : loads) {
        co_await load;
    }
}

// Starts the loads and returns without waiting for them. A kind that occurs three times in the
// wave is requested three times, and Unload gives it back as often, so the two loops must be
// changed together.
void CreatureFactory::Preload(const LevelSpawnData& wave) {
    for (const LevelSpawnData::SpawnData& enemy : wave.spawnData) {
        StartRoutine(CreatureDictionary::Instance()->GetCreatureInfo(enemy.creature())->Load());
        for (const eGadgetType type : enemy.gadgets()) {
            if (const AssetInfo* gadget = GadgetAsset(type)) {
                StartRoutine(gadget->Load());
            }
        }
    }
}

void CreatureFactory::Unload(const LevelSpawnData& wave) {
    for (const LevelSpawnData::SpawnData& enemy : wave.spawnData) {
        CreatureDictionary::Instance()->GetCreatureInfo(enemy.creature())->Unload();
        for (const eGadgetType type : enemy.gadgets()) {
            if (const AssetInfo* gadget = GadgetAsset(type)) {
                gadget->Unload();
            }
        }
    }
}

void CreatureFactory::AddNetwork(SceneObject& creature, bool local, const PlayerInfo& info) {
    if (NetworkManager::isOnline()) {
        NetworkPlatformIdentity& identity = AddIdentity(creature, local, info.networkId);
        identity.SetOwnerClient(NetworkManager::NetworkIdToClientAndLocalId(info.networkId).client);
        // Added after AddIdentity has gathered the components, so it comes last among the
        // behaviours.
        identity.AddBehaviour(creature.AddComponent<NetworkRecordPlayer>());
    }
}

void CreatureFactory::AddNetworkGadget(SceneObject& gadget, bool local, const PlayerInfo& info, int hand) {
    if (NetworkManager::isOnline()) {
        // The gadgets of creature 3 get the ids 30 and 31.
        AddIdentity(gadget, local, info.networkId * kGadgetIdsPerCreature + hand);
    }
}

}  // namespace zentrox
