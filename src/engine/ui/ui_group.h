#pragma once

#include "engine/scene/component.h"

namespace zentrox {

/// Fades, locks or lets pointers through everything on and below its object. Groups within groups add up.
class UiGroup : public Component {
public:
    float opacity() const { return _opacity; }
    void SetOpacity(float opacity) { _opacity = Clamp01(opacity); }

    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    bool blocksPointer() const { return _blocksPointer; }
    void SetBlocksPointer(bool blocks) { _blocksPointer = blocks; }

    /// No group on or above the object forbids its use.
    static bool Permits(const SceneObject& object);

protected:
    void ListFields(FieldList& fields) override;

private:
    float _opacity = 1;
    bool _interactable = true;
    bool _blocksPointer = true;
};

/// Hides whatever below it lies outside its rectangle, from the eye and from pointers.
class Mask : public Component {
protected:
    void OnCreate() override;
};

}  // namespace zentrox
