#pragma once

#include "engine/scene/component.h"
#include "engine/ui/pointer.h"

namespace zentrox {

class Image;
class UiGroup;
class UiRect;

/// Lets a panel fill its parent on screens narrower than 16:9.
class CanvasAspect : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;

private:
    Ref<UiRect> _rect;
};

/// Hides a group for as long as it is enabled itself.
class HideCanvasGroup : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override { SetOpacity(0); }
    void OnDisable() override { SetOpacity(1); }

private:
    void SetOpacity(float opacity);

    Ref<UiGroup> _backCanvas;
};

/// Hides groups while any of the objects in front of them is shown.
class HideCanvasGroupMulti : public Component {
public:
    std::vector<Ref<UiGroup>> _backCanvas;
    std::vector<Ref<SceneObject>> _frontObjects;

protected:
    void ListFields(FieldList& fields) override;
    void OnFrame() override;

private:
    bool _visible = true;
};

/// Answers a press with the tap effect and its sound, and passes the click on to whatever lies beneath.
class OnPointerEffect : public Component, public PointerListener {
public:
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

private:
    static inline bool _isPassingOn = false;  ///< two of these on top of each other must not pass it back and forth
};

/// Gives images the UI's background colour.
class SetUIColor : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    std::vector<Ref<Image>> _image;
};

}  // namespace zentrox
