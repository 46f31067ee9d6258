#pragma once

#include <span>

#include "screens/battle/hud/ui_damage.h"

namespace zentrox {

class Animator;
class Camera;
class Canvas;
class IBattleCamera;
class UIGauge;
class UiRect;

/// The readout that floats over another creature, or waits at the edge of the view while that is out of sight. The
/// camera's target is highlighted, and shows its stamina too.
class UIDamageOthers : public UIDamage {
public:
    void SetVisible(bool visible) override;
    void SetBattleCamera(Ref<IBattleCamera> camera) { battleCamera = camera; }
    /// Places it through a camera that is no battle camera, such as a spectator's.
    void SetCamera(Ref<Camera> camera) { btCamera = camera; }
    bool isAlly() const { return _isAlly; }
    void SetAlly(bool ally);

    bool activeOverride = false;  ///< highlighted whatever the camera's target is

    /// A part of the screen that lies over the markers, such as the touch controls' portraits of the enemies, or of a
    /// view's HUD, such as the gadget in a hand. While it is kept and shown, the markers of that view stay clear of it
    /// as they stay clear of each other.
    static void KeepClearOf(Ref<UiRect> area, bool kept);
    /// The kept areas, and those of `also`, that lie over the view of this canvas, in the space of `layer`, which lies
    /// on it. A kept area that asks for those around it leaves itself out as `own`.
    static std::vector<Rect> KeptAreas(const Transform& layer, const Canvas& canvas,
                                       std::span<const Ref<UiRect>> also = {}, const UiRect* own = nullptr);
    /// How far a rectangle must move to clear all of `placed`: the shortest way up, down or sideways towards the middle
    /// (or only sideways) that keeps it in the room, else the nearest place in the room that clears them, or none.
    static Vector2 Clearance(Rect own, const std::vector<Rect>& placed, Rect room, bool sidewaysOnly = false);
    /// Moves a kept area that lies at `offset`, less the `clearance` it was last moved by, clear of the other kept
    /// areas, and keeps the new clearance. It is measured where its own offset would put it, so that a move made in one
    /// frame is not undone in the next.
    static void MoveClearOfTheOthers(UiRect& area, Vector2 offset, Vector2& clearance, bool sidewaysOnly = false);

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnLateFrame() override;
    void OnFinished() override;

private:
    static bool Overlaps(Rect a, Rect b);
    static std::optional<Vector2> NearestClearPlace(Rect own, const std::vector<Rect>& placed, Rect room,
                                                    bool sidewaysOnly);

    void ShowHighlight();
    void ShowStamina(int arm);
    void Place();
    Vector2 ClearanceFrom(Vector3 position) const;

    Ref<Canvas> _canvass;
    Ref<Animator> _targetBg;
    std::array<Ref<Image>, 2> _staminaGauge;  ///< by arm, as is the next
    std::array<Ref<UIGauge>, 2> _staminaSlider;

    Ref<IBattleCamera> battleCamera;
    Ref<Camera> btCamera;  ///< when it has no battle camera
    bool _isAlly = false;
    /// What it shows, from its pivot. No other marker may cover it, though the rest of its rectangle may.
    Rect _footprint;
    int _placedFrame = -1;
};

}  // namespace zentrox
