#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class Canvas;
class CreatureBody;
class IBattleCamera;
class Image;
class ResurrectAction;
class Text;
class UiGroup;

/// The ring that fills over an ally whom the player revives, and in its own place while the player is revived.
class UIResurrection : public Component {
public:
    void SetMyBody(const CreatureBody& body);
    void SetCamera(Ref<IBattleCamera> camera) { _camera = camera; }
    void SetCameraIndex(int index) { cameraIndex = index; }

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnLateFrame() override;

private:
    void ShowReviving(const CreatureBody& ally);
    void ShowRecovery(float ratio);

    Ref<Canvas> _canvass;
    Ref<UiGroup> _group;
    Ref<Image> _circle;
    Ref<Image> _button;
    Ref<Text> _recovering;

    Ref<ResurrectAction> _resurrectAct;
    Ref<IBattleCamera> _camera;
    int cameraIndex = 0;
    Vector3 defaultPos;
};

}  // namespace zentrox
