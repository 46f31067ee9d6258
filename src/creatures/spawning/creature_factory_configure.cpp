/*
 * Turns a freshly built creature into the fighter its slot describes. Configure applies the slot's
 * values, replaces the camera, attaches the input, adds the network identity and then starts
 * EquipExec, which fills the hands over the following frames. The order matters: the identity
 * gathers only components that already exist, and the AI settings go to whatever AddInput has left
 * on the creature. The caller's callback runs once, after the gadgets are handled, or directly
 * from Configure when the creature has no mount points.
 */
#include "battle/battle_initializer.h"
#include "battle/cameras/battle_camera.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/stage/area_zone.h"
#include "battle/stage/center_of_stage.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/extras/markers.h"
#include "creatures/extras/resurrect_action.h"
#include "creatures/spawning/creature_factory.h"
#include "creatures/tuning/parameter_holder.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/camera.h"
#include "framework/assets/asset_bundle_unloader.h"
#include "framework/physics/layer_util.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "gadgets/gadget.h"
#include "gadgets/gadget_mount_points.h"
#include "gadgets/skills/skill_dictionary.h"
#include "input/ai/input_ai.h"
#include "input/ai/input_ai_teacher.h"
#include "input/ai/vosk_ai.h"
#include "input/input_network.h"
#include "input/player/input_player_touch.h"
#include "net/network_manager.h"
#include "net/records/replay_player.h"
#include "online/regulation.h"

namespace zentrox {
namespace {

void ApplySlot(CreatureBody& body, const PlayerInfo& info) {
    // The body needs a ParameterHolder, while a BodyController is optional. The holder is filled
    // here even when no regulation applies, the case in which Build leaves it alone.
    ParameterHolder& holder = *body.GetComponent<ParameterHolder>();
    holder.SetTeam(info.teamId());
    holder.SetApplyMass(info.massMultiply());
    holder.SetUnitParam(info.unitParam() ? std::optional(*info.unitParam()) : std::nullopt);
    if (const Ref<BodyController> posture = body.GetComponent<BodyController>()) {
        posture->SetControlRatio(info.controlRatio);
    }
    // Without a unique name the creature keeps the display name it came with.
    if (!info.uniqueName.empty()) {
        body.SetDispName(info.uniqueName);
    }
    if (BattleInitializer::battleMode == BattleInitializer::BattleMode::VERSUS && !NetworkManager::isOnline()) {
        // The index counts from 0, so the first player is shown as 1P.
        body.SetPlayerMark(Format("{0}P", info.playerIndex + 1));
    }
    body.SetKnockDownSystemCount(info.knockDown);
    // A body that counts as kinematic keeps its rigid body as it is; any other is handed over to
    // physics here.
    if (!body.isKinematic()) {
        body.mainRigidbody()->SetKinematic(false);
    }
}

void AddInput(SceneObject& creature, const PlayerInfo& info) {
    // Removed at once, so that lookups later in Configure do not find the template's input next to
    // the new one.
    DestroyNow(creature.GetComponent<InputBase>());
    switch (info.inputType) {
        case eInputType::Local:
            creature.AddComponent<InputPlayerTouch>()->SetPlayerId(info.inputIndex);
            break;
        case eInputType::Cpu:
            creature.AddComponent<InputAi>();
            break;
        // A replay gets two components, the ReplayPlayer and then the InputNetwork that a remote
        // player has.
        case eInputType::Replay:
            creature.AddComponent<ReplayPlayer>();
            [[fallthrough]];
        case eInputType::Netw:
            creature.AddComponent<InputNetwork>();
            break;
        case eInputType::Teacher:
            creature.AddComponent<InputAiTeacher>();
            break;
    }

    // Only these two pairings set a tag. A computer player on team P0, for example, keeps the tag
    // of its template.
    if (info.inputType == eInputType::Local && info.teamId() == eTEAM_ID::P0) {
        creature.SetTag("Player");
    } else if (info.inputType == eInputType::Cpu && info.teamId() == eTEAM_ID::P1) {
        creature.SetTag("Enemy");
    }
}

bool IsSteeredHere(const PlayerInfo& info) {
    return info.inputType == eInputType::Local || info.inputType == eInputType::Cpu;
}

bool KeepsCamera(const PlayerInfo& info) {
    // A computer player keeps its camera in the first slot or when it was given a screen. In slot
    // 2 with a screen index of -1 it loses it, as remote players and teachers do.
    if (info.inputType == eInputType::Cpu) {
        return info.playerIndex == 0 || info.screenIndex >= 0;
    }
    return info.inputType == eInputType::Local || info.inputType == eInputType::Replay;
}

/// Tells other creatures that this one is near.
void AddProximityTrigger(SceneObject& creature, eTEAM_ID team) {
    constexpr float kRadius = 5;
    const Ref<ParameterHolder> holder = creature.GetComponent<ParameterHolder>();
    SceneObject& trigger = *SceneObject::Create("trigger", creature.transform());
    trigger.AddComponent<CollisionLodTrigger>()->SetParamH(holder);
    holder->SetTeam(team);
    // Any team other than P0 lands on the P1 layer.
    trigger.SetLayer(team == eTEAM_ID::P0 ? Layer::kP0Extra : Layer::kP1Extra);
    SphereCollider& sphere = *trigger.AddComponent<SphereCollider>();
    // As a trigger the sphere reports overlaps without pushing other bodies away.
    sphere.SetTrigger(true);
    sphere.SetRadius(kRadius);
}

void HandOver(const GadgetDictionary::GadgetInfo& kind, const PlayerInfo& info, const Transform& mount,
              ArmController& arms, int hand) {
    SceneObject& object = *Instantiate(kind.asset(), mount.position(), mount.rotation());
    // Slots without a network id get plain gadgets. Otherwise the gadget is local unless its owner
    // is a remote player.
    if (info.networkId > 0) {
        CreatureFactory::AddNetworkGadget(object, info.inputType != eInputType::Netw, info, hand);
    }
    object.AddComponent<AssetBundleUnloaderInfo>()->SetAssetInfo(kind.handle());

    const Ref<Gadget> gadget = object.GetComponentInChildren<Gadget>();
    if (!gadget) {
        return;
    }
    // The regulation changes the gadget before Equip, so the arms receive it with its final
    // values.
    if (Regulation::isApplyRegulationParam()) {
        Regulation::Apply(info.gadGet[hand], info.inputType, gadget);
    }
    arms.Equip(gadget, hand, false);
    if (CampaignManager::isCampaign() && info.teamId() == eTEAM_ID::P0) {
        gadget->SetFlag(eGadgetFlags::Players);
    }
}

}  // namespace

void CreatureFactory::Configure(SceneObject& creature, const PlayerInfo& info, const Spawned& onSpawned) {
    CreatureBody& body = *creature.GetComponent<CreatureBody>();
    ApplySlot(body, info);
    const Ref<IBattleCamera> camera = FitCamera(body, info);
    creature.AddComponent<ResurrectAction>();
    // A creature that brings its own sphere keeps it; the others get a copy of the shared one.
    if (!body.downSphere()) {
        body.SetDownSphere(Instantiate(_downSphere, body.transform()));
    }

    AddInput(creature, info);
    // The camera is fitted for each creature that has a rig and only switched off here, so the rig
    // still has a real camera to refer to.
    if (camera && !KeepsCamera(info)) {
        camera->SetActive(false);
    }
    // Remote creatures are networked whatever their id, those steered here only with an id above
    // 0, and replays and teachers not at all.
    if (info.inputType == eInputType::Netw || (IsSteeredHere(info) && info.networkId > 0)) {
        AddNetwork(creature, IsSteeredHere(info), info);
    }
    // Looked up after AddInput, which may have replaced the component that the template had.
    if (const Ref<VoskAi> ai = creature.GetComponent<VoskAi>()) {
        ai->SetAiLevel(info.aiLevel());
        ai->SetStruggleCount(info.struggleCount());
        ai->SetFlags(info.aiFlags());
    }

    if (const Ref<GadgetMountPoints> mounts = creature.GetComponent<GadgetMountPoints>()) {
        mounts->gadgetFlags = info.gadgetFlags();
        // EquipExec waits a frame before it touches the hands, so the trigger and the skill flags
        // below are set before the first gadget appears.
        StartRoutine(EquipExec(info, mounts, creature.GetComponent<ArmController>(), onSpawned));
    } else {
        onSpawned(creature);
    }

    AddProximityTrigger(creature, info.teamId());
    body.SetSkillFlags(info.skillFlags());
    LoadParent().StartRoutine(SkillDictionary::Instance()->SetupSkills(creature, info.skillFlags(), info));
}

/// The creature's own camera only says where the view is and how wide. The one that draws is the same for all kinds.
Ref<IBattleCamera> CreatureFactory::FitCamera(CreatureBody& body, const PlayerInfo& info) const {
    const Ref<IBattleCamera> rig = body.GetComponentInChildren<IBattleCamera>();
    if (!rig) {
        return nullptr;
    }
    const Ref<Camera> standIn = rig->realCamera();
    const Transform& place = standIn->transform();
    const Ref<Camera> camera = Instantiate(_creatureCamera, place.position(), place.rotation(), place.parent());
    camera->SetFieldOfView(standIn->fieldOfView());
    camera->SetPlanes(standIn->nearPlane(), standIn->farPlane());
    camera->SetDepth(standIn->depth());
    camera->SetClear(standIn->clear());
    camera->SetBackground(standIn->background());
    rig->SetRealCamera(camera);

    // Needs both a zone on the stage and a loaded template. The wall hangs under the new camera
    // and so moves with it.
    if (CenterOfStage::zoneExists() && areaRendererPrefab) {
        Instantiate(areaRendererPrefab, camera->transform())
            ->GetComponentInChildren<AreaZone>()
            ->SetCamera(camera, body);
    }
    Destroy(standIn->object());
    rig->SetScreenIndex(info.screenIndex);
    return rig;
}

Routine CreatureFactory::EquipExec(PlayerInfo info, Ref<GadgetMountPoints> mounts, Ref<ArmController> arms,
                                   Spawned onSpawned) {
    // The arms are ready once they have started.
    co_await NextFrame{};
    for (int hand = 0; hand < ArmController::kArmCount; ++hand) {
        const GadgetDictionary::GadgetInfo* kind = GadgetDictionary::Instance()->GetGadgetInfo(info.gadGet[hand]);
        // An unknown type or a row without an asset leaves this hand empty, and the loop goes on
        // to the other.
        if (!kind || kind->assetName().empty()) {
            continue;
        }
        // SpawnExec has normally loaded the template already. If this attempt fails as well, the
        // hand stays empty and the creature is still delivered.
        if (!kind->asset()) {
            co_await kind->Load();
        }
        if (kind->asset()) {
            HandOver(*kind, info, *mounts->GetMountPoint(hand, kind->gadgetCategory()), *arms, hand);
        }
    }
    onSpawned(mounts->object());
}

}  // namespace zentrox
