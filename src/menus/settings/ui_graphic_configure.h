#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class Slider;
class UILeftOrRight;
class uGuiPadSelection;

/// The settings' page for the picture and the HUD. Each change is stored at once; the quality applies on leaving.
class UIGraphicConfigure : public Component {
public:
    /// The rows, in the cursor's order.
    enum class GConfigure { Reso, FullSc, Quality, Hud, Name, Posture, Dof, Bloom, Blightness };

    void SwitchQuality(int step);
    void SwitchName();
    void SwitchPosture();
    void SwitchBloom();
    void SwitchFullScreen();
    /// These three act only on a press that confirms their row.
    void SwitchHud();
    void SwitchDof();
    void SwitchReso();

    float BrightNess() const;
    /// Applies the slider.
    void SetBrightness();
    void Back();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    /// Empty for the brightness.
    Ref<UILeftOrRight> StepperOf(GConfigure row) const;
    /// Left, right and the arrows need no confirming, whatever was tapped before.
    void BindArrows(UILeftOrRight& row, void (UIGraphicConfigure::*toggle)());

    void Reflesh();
    void QualityReflesh();
    void UpdateDof();
    void UpdateBloom();
    void UpdateBrightness();
    void UpdateFullScreen();
    void UpdateReso();
    void ResoReflesh();

    Ref<uGuiPadSelection> _padsel;
    Ref<UILeftOrRight> _reso;
    Ref<UILeftOrRight> _full;
    Ref<UILeftOrRight> _qualityUI;
    Ref<UILeftOrRight> _hudUI;
    Ref<UILeftOrRight> _nameUI;
    Ref<UILeftOrRight> _postureUI;
    Ref<UILeftOrRight> _dofUI;
    Ref<UILeftOrRight> _bloomUI;
    Ref<Slider> _brightness;

    int _resoIndex = 1;
};

}  // namespace zentrox
