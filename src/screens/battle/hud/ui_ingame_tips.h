#pragma once

#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace zentrox {

class CreatureBody;
class Image;

/// Names the button of the hyper mode while that can be started. The touch controls have their own sign.
class UIIngameTips : public Component {
public:
    MEMBER_ENUM(eState, int, None, HyperReady);

    void SetCreature(Ref<CreatureBody> creature) { _creature = creature; }
    void SetCameraIndex(int index) { cameraIndex = index; }
    eState state() const { return _state.value(); }

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override { _state.Subscribe(this, &UIIngameTips::Present); }
    void OnFrame() override;

private:
    void Present(eState state);

    Ref<SceneObject> _sign;  ///< holds the button and the words
    Ref<Image> _image;

    Ref<CreatureBody> _creature;
    int cameraIndex = 0;
    Observable<eState> _state;
};

}  // namespace zentrox
