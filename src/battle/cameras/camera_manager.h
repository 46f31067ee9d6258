#pragma once

#include <map>

#include "engine/core/event.h"
#include "engine/core/math/geometry.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class Camera;
class Canvas;
class IBattleCamera;
class UIPlayerHud;
class UiRect;

/// One player's place on the screen.
struct CameraSet {
    int index = 0;
    Ref<IBattleCamera> battleCamera;
    Ref<UIPlayerHud> playerHud;  ///< may be empty
    Ref<Canvas> hudCanvas;
};

namespace CameraUtil {

/// The viewport at place `index` of `count`: halves, one above the other, or from three on quarters, column by column.
Rect CalcRect(int index, int count);

}  // namespace CameraUtil

/// The players' views of a battle. It gives each its own HUD and shares the screen out among them. Slot 0 is the main
/// view, which sound, touch controls, pause and results go by.
class CameraManager : public SingletonBehaviour<CameraManager> {
public:
    /// A negative index is ignored.
    void AddBattleCamera(int index, Ref<IBattleCamera> camera);
    void RemoveCamera(Ref<IBattleCamera> camera);

    /// These give nothing for an empty slot.
    const CameraSet* GetCameraSet(int index) const;
    Ref<IBattleCamera> GetCamera(int index) const;
    Ref<UIPlayerHud> GetHud(int index) const;
    int camerasCount() const { return static_cast<int>(_cameras.size()); }
    /// As of the last layout.
    int cameraActiveCount() const { return prevCount; }
    /// The views are quarters of the screen, which meet in its middle.
    bool isQuartered() const { return prevCount >= 2 && camerasCount() >= 3; }

    /// Shows this slot's view alone.
    void SwitchCamera(int index);
    /// Switches to one slot's view, which fills the screen and is the only one drawn; -1 draws none of them.
    void ShowAlone(int index);
    void ClearAllHud() const;
    void SetAllHudVisible(bool visible) const;
    void SetAllCameraVisible(bool visible) const;

    /// The place of a slot, such that players read from left to right.
    static int RemapCameraRectIndex(int index, int count);
    static Ref<UiRect> DuplicateHud(Ref<UiRect> hud, Ref<Transform> parent);

    void OnCameraPreCull(Ref<Camera> camera) const { onCameraPreCull.Raise(camera); }
    Event<Ref<Camera>> onCameraPreCull;

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnFrame() override;

private:
    void MakeHud(CameraSet& slot) const;
    void LayOut(const CameraSet& slot) const;

    Ref<Canvas> _hudCanvas;  ///< inactive; each slot gets a copy

    std::map<int, CameraSet> _cameras;
    Vector2 _referenceResolution;
    int prevCount = 0;
    bool cameraSwitched = false;
};

}  // namespace zentrox
