/*
 * Keeps one slot per view in a map ordered by index, and splits the screen among the views that
 * show. Adding a camera builds its HUD copy before the slot is stored. OnFrame then counts the
 * shown views and lays them out again when that count changes or a switch was flagged. Viewports
 * go by the number of slots, while HUD scaling goes by the number shown.
 */
#include "battle/cameras/camera_manager.h"

#include "battle/cameras/battle_camera.h"
#include "engine/audio/audio_listener.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "screens/battle/ui_player_hud.h"

namespace zentrox {
namespace {

/// From this many views on, the screen is cut into quarters.
constexpr int kQuarteredCount = 3;

// A slot without a rig or a real camera counts as hidden.
bool IsShown(const CameraSet& slot) {
    const Ref<Camera> camera = slot.battleCamera ? slot.battleCamera->realCamera() : nullptr;
    return camera && camera->isActiveAndEnabled();
}

}  // namespace

// Even places have y 0.5 and odd ones 0; places 2 and 3 move to x 0.5. Two views thus take
// full-width halves, and four take a quarter each.
Rect CameraUtil::CalcRect(int index, int count) {
    constexpr float kHalf = 0.5f;
    return {index > 1 ? kHalf : 0, index % 2 == 0 ? kHalf : 0, count < kQuarteredCount ? 1 : kHalf, kHalf};
}

REGISTER_COMPONENT(CameraManager);

void CameraManager::ListFields(FieldList& fields) { fields.Add("_hudCanvas", _hudCanvas); }

void CameraManager::OnStart() {
    if (_hudCanvas) {
        _referenceResolution = _hudCanvas->referenceSize();
    }
}

void CameraManager::AddBattleCamera(int index, Ref<IBattleCamera> camera) {
    if (index < 0) {
        return;
    }
    // Only slot 0 keeps its listener, so that the battle is heard from one place.
    if (const auto listener = camera->realCamera()->GetComponent<AudioListener>(); listener && index != 0) {
        listener->SetEnabled(false);
    }

    CameraSet slot{.index = index, .battleCamera = camera};
    if (_hudCanvas) {
        MakeHud(slot);
    }
    _cameras[index] = slot;
    // Forces a layout on the next frame even if the number of shown views stays the same.
    cameraSwitched = true;
}

// The slot's index and camera must be set already, as the HUD takes both. It fills in the caller's
// slot, which is copied into the map afterwards.
void CameraManager::MakeHud(CameraSet& slot) const {
    slot.hudCanvas = Instantiate(_hudCanvas, _hudCanvas->transform().parent());
    slot.hudCanvas->SetSortingOrder(0);
    slot.hudCanvas->object().SetActive(true);
    slot.hudCanvas->SetCamera(slot.battleCamera->realCamera());

    slot.playerHud = slot.hudCanvas->GetComponentInChildren<UIPlayerHud>();
    if (slot.playerHud) {
        slot.playerHud->SetCameraIndex(slot.index);
        slot.playerHud->SetTargetBody(slot.battleCamera->myBody());
        slot.playerHud->Clear();
    }
    slot.hudCanvas->SetEnabled(true);
}

void CameraManager::RemoveCamera(Ref<IBattleCamera> camera) {
    const auto found = std::find_if(_cameras.rbegin(), _cameras.rend(),
                                    [camera](const auto& entry) { return entry.second.battleCamera == camera; });
    if (found == _cameras.rend()) {
        return;
    }

    // The main HUD stays, since it may still be showing the result.
    const CameraSet slot = found->second;
    if (slot.hudCanvas && slot.index == 0) {
        slot.hudCanvas->SetCamera(nullptr);
    } else if (slot.hudCanvas) {
        Destroy(slot.hudCanvas->object());
    }
    // Erases by the index in the copied slot, as `found` refers to the entry that goes away here.
    _cameras.erase(slot.index);
}

const CameraSet* CameraManager::GetCameraSet(int index) const {
    const auto found = _cameras.find(index);
    return found == _cameras.end() ? nullptr : &found->second;
}

Ref<IBattleCamera> CameraManager::GetCamera(int index) const {
    const CameraSet* slot = GetCameraSet(index);
    return slot ? slot->battleCamera : nullptr;
}

Ref<UIPlayerHud> CameraManager::GetHud(int index) const {
    const CameraSet* slot = GetCameraSet(index);
    return slot ? slot->playerHud : nullptr;
}

// An index without a slot turns every rig off, which ShowAlone relies on for -1.
void CameraManager::SwitchCamera(int index) {
    for (const auto& [key, slot] : _cameras) {
        slot.battleCamera->SetActive(key == index);
    }
    cameraSwitched = true;
}

void CameraManager::ShowAlone(int index) {
    SwitchCamera(index);
    for (const auto& [key, slot] : _cameras) {
        const Ref<Camera> camera = slot.battleCamera->realCamera();
        camera->SetEnabled(key == index);
        // The view that shows is the one heard.
        if (const auto listener = camera->GetComponent<AudioListener>()) {
            listener->SetEnabled(key == index);
        }
        if (key == index) {
            camera->SetViewport({0, 0, 1, 1});
            if (slot.hudCanvas) {
                // Undoes the sizes that LayOut gave the HUD for a split screen.
                slot.hudCanvas->SetReferenceSize(_referenceResolution);
                slot.hudCanvas->SetMatchHeight(1);
            }
        }
    }
}

void CameraManager::ClearAllHud() const {
    for (const auto& [index, slot] : _cameras) {
        if (slot.playerHud) {
            slot.playerHud->Clear();
        }
    }
}

void CameraManager::SetAllHudVisible(bool visible) const {
    for (const auto& [index, slot] : _cameras) {
        if (slot.playerHud) {
            slot.playerHud->SetCanvasVisible(visible);
        }
    }
}

// Switches the cameras but not their rigs. The HUDs follow on the next OnFrame, since a disabled
// camera counts as hidden.
void CameraManager::SetAllCameraVisible(bool visible) const {
    for (const auto& [index, slot] : _cameras) {
        slot.battleCamera->realCamera()->SetEnabled(visible);
    }
}

int CameraManager::RemapCameraRectIndex(int index, int count) {
    const bool isSwapped = count >= kQuarteredCount && (index == 1 || index == 2);
    // From three slots on, 3 - index swaps 1 and 2. Slot 1 goes to place 2, beside slot 0, instead
    // of to place 1 in the same column.
    return isSwapped ? 3 - index : index;
}

Ref<UiRect> CameraManager::DuplicateHud(Ref<UiRect> hud, Ref<Transform> parent) {
    const Ref<UiRect> copy = Instantiate(hud, parent);
    copy->transform().SetLocalScale(Vector3::one);
    return copy;
}

void CameraManager::OnFrame() {
    int activeCount = 0;
    for (const auto& [index, slot] : _cameras) {
        activeCount += IsShown(slot) ? 1 : 0;
        if (slot.playerHud) {
            slot.playerHud->object().SetActive(IsShown(slot));
        }
    }
    if (activeCount == prevCount && !cameraSwitched) {
        return;
    }

    cameraSwitched = false;
    // Must be stored before the layout, because LayOut reads it to decide on the HUD's scale.
    prevCount = activeCount;
    for (const auto& [index, slot] : _cameras) {
        // A single shown view is left alone, so it keeps the full screen that ShowAlone gave it.
        if (activeCount > 1 && IsShown(slot)) {
            LayOut(slot);
        }
    }
}

/// A HUD keeps its size in half of the screen, and is drawn at half its size in a quarter.
void CameraManager::LayOut(const CameraSet& slot) const {
    // Hidden slots count too, so a view keeps its place while another is switched off.
    const Rect viewport = CameraUtil::CalcRect(RemapCameraRectIndex(slot.index, camerasCount()), camerasCount());
    slot.battleCamera->realCamera()->SetViewport(viewport);

    if (slot.hudCanvas) {
        const bool isQuartered = prevCount >= kQuarteredCount;
        // For a reference of 640 by 1136, a half gets 640 by 568 and is matched by width. A
        // quarter gets 640 by 1136 again, on half the width and height, and is matched by height.
        const Vector2 wholeScreen = _referenceResolution * (isQuartered ? 2 : 1);
        slot.hudCanvas->SetReferenceSize(Scale(wholeScreen, viewport.size()));
        slot.hudCanvas->SetMatchHeight(isQuartered ? 1 : 0);
    }
}

}  // namespace zentrox
