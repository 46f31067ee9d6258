#pragma once

#include "engine/scene/actions.h"
#include "engine/scene/component.h"

namespace zentrox {

class Slider;
class Text;
class uGuiPadSelection;

/// The settings of a motion controller: whether its gyro aims, and how strongly.
class UIJoyconSettings : public Component {
public:
    void GyroOnOff();
    void Back();

    float sensivityX() const;
    void SetSensivityX(float value);
    float sensivityY() const;
    void SetSensivityY(float value);

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    enum Row { kHoldingStyle, kGyro, kSensitivityX, kSensitivityY, kBlend };

    void RefreshGyro() const;
    void RefreshBlend() const;

    Ref<uGuiPadSelection> _padsel;
    Ref<Text> _gyroText;
    Ref<Slider> _sensivityX;
    Ref<Slider> _sensivityY;
    Ref<Text> _gyroBlendText;
    std::vector<Ref<SceneObject>> _selectionRoots;  ///< by row
};

/// Asks how motion controllers are held: one for each player, or a pair.
class UIJoyconDialog : public Component {
public:
    void SetJoyconFull() { Decide(0); }
    void SetJoyconDual() { Decide(1); }
    void UpdateText(int gyroMode);

    Event<> onDecided;

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnStart() override;

private:
    void Decide(int gyroMode);

    Ref<Text> _text;
};

}  // namespace zentrox
