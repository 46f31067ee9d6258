#pragma once

#include "screens/battle/hud/ui_damage.h"

namespace zentrox {

class Animator;
class Camera;
class Canvas;
class IBattleCamera;
class UIGauge;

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

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnLateFrame() override;
    void OnFinished() override;

private:
    void ShowHighlight();
    void ShowStamina(int arm);
    void Place();
    float ClearanceFrom(Vector3 position) const;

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
