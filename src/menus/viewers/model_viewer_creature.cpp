/*
 * Loads a creature and up to two gadgets independently and joins them once both are there. A
 * gadget's routine waits for a finished creature, and a new creature takes over the gadgets
 * already held. Each load keeps a hold on its asset, which passes to the object made from it or is
 * given back by Cancel. After mounting, physics moves the arms and gadgets for a few seconds
 * before they are frozen.
 */
#include "menus/viewers/model_viewer_creature.h"

#include "battle/cameras/camera_manager.h"
#include "creatures/appearance/material_replacer.h"
#include "creatures/creature_dictionary.h"
#include "creatures/joints/physics_rotation_syncer_simple.h"
#include "creatures/tuning/parameter_holder.h"
#include "engine/render/camera.h"
#include "framework/util/object_extensions.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "gadgets/gadget.h"
#include "gadgets/gadget_mount_points.h"

namespace zentrox {

bool ModelViewerCreature::LoadCreature(eCreatureType type, Callback<> onFinish) {
    if (type == eCreatureType::Num) {
        Log::Error("tried to load eCreatureType.Num");
        return false;
    }
    // A load dies, with its hold still taken, when the parent is hidden.
    const bool wasCutShort = !isLoading() && (_loadingCreature.asset || !currentViewModel);
    // The same type is loaded again only if its earlier load stopped before the model was made.
    if (type == _creature && !wasCutShort) {
        return false;
    }

    _creature = type;
    // Without this the old routine could still show its creature, and its hold would be
    // overwritten by the new one.
    _loadingCreature.Cancel();
    _loadingCreature.routine = _parent.StartRoutine(LoadCreatureModel(type, std::move(onFinish)));
    return true;
}

void ModelViewerCreature::ClearCreature() {
    _creature = eCreatureType::Num;
    _loadingCreature.Cancel();
    // Gadgets go before the creature, because emptying a hand also clears the mount points on the
    // current model.
    LoadGadget(eGadgetType::None, 0);
    LoadGadget(eGadgetType::None, 1);
    materialReplcer = nullptr;
    DestoryModel();
}

void ModelViewerCreature::OnDestroy() {
    _loadingCreature.Cancel();
    for (Hand& hand : _hands) {
        hand.loading.Cancel();
    }
    // The dictionaries check for unused assets only after the holds above are given back.
    GadgetDictionary::Instance()->UnloadCheck();
    CreatureDictionary::Instance()->UnloadCheck();
}

Routine ModelViewerCreature::LoadCreatureModel(eCreatureType type, Callback<> onFinish) {
    co_await LoadViewCamera();

    const CreatureDictionary::CreatureInfo* info = CreatureDictionary::Instance()->GetCreatureInfo(type);
    if (!info) {
        DestoryModel();
        co_return;
    }
    // The hold is stored before the wait, so that a Cancel during the load can return it.
    _loadingCreature.asset = info->viewAsset;
    co_await info->LoadView();

    ShowCreature(info->assetForView());
    // Emptied before the callback, so that isLoading() is already false there and waiting gadgets
    // can go on.
    _loadingCreature.routine = {};
    onFinish();
}

void ModelViewerCreature::ShowCreature(Ref<SceneObject> asset) {
    // Gadgets are detached from the old creature so that they outlive it, and are mounted on the
    // new one below.
    for (const Hand& hand : _hands) {
        if (hand.model) {
            hand.model->transform().SetParent(nullptr);
        }
    }
    DestoryModel();

    currentViewModel = Instantiate(asset, position, Quaternion::identity);
    _loadingCreature.PassHoldTo(*currentViewModel);
    materialReplcer = currentViewModel->GetComponent<MaterialReplacer>();
    if (materialReplcer) {
        // Applies the colour last asked for, even if that was before this creature loaded.
        materialReplcer->SetColor(_altColor);
        materialReplcer->RefleshColor();
    }
    if (const Ref<ParameterHolder> holder = currentViewModel->GetComponent<ParameterHolder>()) {
        holder->SetTeam(eTEAM_ID::UNDEF);
    }
    PlaceCamera();
    // The model moves to the layer that CameraMask lets this team's camera see.
    SetLayerRecursively(*currentViewModel, GetLayer(teamId));

    // Must precede Mount, whose settling routine uses the arms found here.
    FindArms();
    for (int hand = 0; hand < std::ssize(_hands); ++hand) {
        if (_hands[hand].model) {
            Mount(hand, eTEAM_ID::UNDEF);
        }
    }
}

// The creature's own camera serves as a placeholder: its pose, parent and field of view go to the
// shared camera before it is destroyed.
void ModelViewerCreature::PlaceCamera() {
    const Ref<Camera> placeholder = currentViewModel->GetComponentInChildren<Camera>(true);
    const Transform& place = placeholder->transform();
    InstatiateCamera(place.position(), place.rotation(), place.parent());
    _camera->SetFieldOfView(placeholder->fieldOfView());
    DestroyNow(placeholder->object());

    // A reused camera keeps its old mask and depth, so both are set again in case the team or
    // depth has changed.
    _camera->SetCullingMask(CameraMask(teamId));
    _camera->SetDepth(static_cast<float>(cameraDepth));
    RefleshCameraRect();
}

// An explicit viewport wins over the split. With neither, at a split count of 0, the viewport is
// left alone.
void ModelViewerCreature::RefleshCameraRect() {
    if (!drawsToScreen()) {
        return;
    }
    if (_cameraRect) {
        _camera->SetViewport(*_cameraRect);
    } else if (cameraSplitCount > 1) {
        _camera->SetViewport(CameraUtil::CalcRect(cameraSplitIndex, cameraSplitCount));
    } else if (cameraSplitCount == 1) {
        _camera->SetViewport({0, 0, 1, 1});
    }
}

int ModelViewerCreature::altColor() const { return materialReplcer ? materialReplcer->color() : 0; }

int ModelViewerCreature::altColorsCount() const { return materialReplcer ? materialReplcer->altColorCount() : 0; }

void ModelViewerCreature::SetAltColor(int color) {
    // Remembered even with no creature shown, for ShowCreature to apply.
    _altColor = color;
    if (materialReplcer && materialReplcer->color() != color) {
        materialReplcer->SetColor(color);
        materialReplcer->RefleshColor();
    }
}

Ref<GadgetMountPoints> ModelViewerCreature::mountPoints() const {
    return currentViewModel ? currentViewModel->GetComponent<GadgetMountPoints>() : nullptr;
}

void ModelViewerCreature::FindArms() {
    const Ref<GadgetMountPoints> mounts = mountPoints();
    for (int hand = 0; hand < std::ssize(_hands); ++hand) {
        // The sword mount point serves to find each arm, whatever gadget the hand holds.
        const Ref<Transform> node = mounts ? mounts->GetMountPoint(hand, eGadgetCategory::Sword) : nullptr;
        _hands[hand].armSyncer = node ? node->GetComponentInParent<PhysicsRotationSyncerSimple>() : nullptr;
    }
    // Keeps the two arms from pushing each other while physics drives them.
    if (_hands[0].armSyncer && _hands[1].armSyncer) {
        _hands[0].armSyncer->IgnoreCollision(*_hands[1].armSyncer);
    }
}

void ModelViewerCreature::LoadGadget(eGadgetType type, int hand) {
    Hand& held = _hands.at(hand);
    // A completed load has passed its asset on, so an asset left without a routine means the load
    // was interrupted. The hand must be 0 or 1, as at() throws otherwise.
    const bool wasCutShort = held.loading.asset && !held.loading.routine;
    if (type == held.wanted && !wasCutShort) {
        return;
    }

    held.wanted = type;
    held.loading.Cancel();
    if (type == eGadgetType::None) {
        DestoryEquip(hand);
    } else {
        held.loading.routine = _parent.StartRoutine(LoadGadgetModel(type, hand));
    }
}

void ModelViewerCreature::DestoryEquip(int hand) {
    Destroy(std::exchange(_hands[hand].model, nullptr));
    if (const Ref<GadgetMountPoints> mounts = mountPoints()) {
        mounts->DestroyEquip(hand);
    }
}

Routine ModelViewerCreature::LoadGadgetModel(eGadgetType type, int hand) {
    const GadgetDictionary::GadgetInfo& info = *GadgetDictionary::Instance()->GetGadgetInfo(type);
    if (info.gadgetType() == eGadgetType::None) {
        DestoryEquip(hand);
        co_return;
    }
    Hand& held = _hands[hand];
    held.loading.asset = info.handle();
    co_await info.Load();
    // A creature still loading would soon replace the current model, so its load must end too.
    co_await Until([this] { return currentViewModel && !isLoading(); });

    // The old gadget stays in the hand until its successor is ready.
    DestoryEquip(hand);
    held.model = Instantiate(info.asset(), position, Quaternion::identity);
    held.loading.PassHoldTo(*held.model);
    held.collideDisableOnViewer = info.parameter()->_collideDisableOnViewer;
    Mount(hand, teamId);
}

void ModelViewerCreature::Mount(int hand, eTEAM_ID team) {
    if (const Ref<GadgetMountPoints> mounts = mountPoints()) {
        mounts->Equip(*_hands[hand].model, hand, team);
        StartGadgetReady(hand);
    }
}

void ModelViewerCreature::StartGadgetReady(int hand) {
    // An earlier settling routine would otherwise freeze the arm too soon after a new mount.
    _hands[hand].settling.Stop();
    _hands[hand].settling = _parent.StartRoutine(SettleGadget(hand));
}

Routine ModelViewerCreature::SettleGadget(int hand) {
    const Hand& held = _hands[hand];
    if (!held.collideDisableOnViewer) {
        SetLayerRecursively(*held.model, GetLayer(teamId == eTEAM_ID::P0 ? eTEAM_ID::P0 : eTEAM_ID::P1));
    }

    const Ref<Gadget> gadget = held.model->GetComponent<Gadget>();
    // A two-handed gadget moves the other arm as well, so that one settles alongside: for hand 0
    // it is 1 - 0 = 1.
    if (gadget->isTwoHand()) {
        Hand& other = _hands[1 - hand];
        other.settling.Stop();
        other.settling = _parent.StartRoutine(SettleArm(other.armSyncer));
    }

    // The gadget follows physics while the arm settles, then turns kinematic to keep its pose. It
    // is tested again after the wait because it may have been destroyed meanwhile.
    gadget->SetKinematic(false);
    co_await SettleArm(held.armSyncer);
    if (gadget) {
        gadget->SetKinematic(true);
    }
}

// The arm is tested again after the wait, as the creature may be gone by then. Without an arm the
// wait still runs, which gives the gadget its three seconds.
Routine ModelViewerCreature::SettleArm(Ref<PhysicsRotationSyncerSimple> arm) {
    constexpr float kSettleSeconds = 3;
    if (arm) {
        arm->SetSyncMode(SyncMode::ForcePhysics);
    }
    co_await Seconds(kSettleSeconds);
    if (arm) {
        arm->SetSyncMode(SyncMode::Freeze);
    }
}

}  // namespace zentrox
