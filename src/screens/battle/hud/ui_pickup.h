#pragma once

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "gadgets/gadget_mount_points.h"

namespace zentrox {

class ArmController;
class Canvas;
class CreatureBody;
class Gadget;
class IBattleCamera;
class Image;
class UIHudNote;
class UiGroup;

/// The prompt of one empty claw, over a gadget that it can pick up or a body that it can grab.
class UIPickup : public Component {
public:
    MEMBER_ENUM(eState, int, Invisible, Scissor, Pickup);

    void Set(Ref<CreatureBody> body);
    void SetCamera(Ref<IBattleCamera> camera) { _camera = camera; }
    void SetCameraIndex(int index);
    eState State() const { return _state.value(); }
    /// What the claw may take now.
    Ref<Gadget> pickupGadget() const;
    /// The prompt's local position counts from the middle of this canvas.
    Ref<Canvas> canvass() const { return _canvass; }

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnLateFrame() override;

private:
    int arm() const { return ToInt(_position); }
    eState FindState() const;
    void Present(eState state);
    void Place();

    eGadetMountPoint _position = eGadetMountPoint::Left;
    Ref<Canvas> _canvass;
    Ref<Image> _image;  ///< the button
    Ref<Image> _scissor;
    Ref<Image> _gadicon;
    Ref<UiGroup> _ratioCircleGroup;
    Ref<UIHudNote> _grabNote;  ///< these two are optional
    Ref<UIHudNote> _pickupNote;

    Ref<IBattleCamera> _camera;
    int cameraIndex = 0;
    Ref<CreatureBody> _tagetBody;
    Ref<ArmController> _armCtrl;
    Observable<eState> _state;
};

}  // namespace zentrox
