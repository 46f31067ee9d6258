#pragma once

#include "engine/scene/component.h"
#include "framework/pools/object_array.h"
#include "gadgets/gadget_type.h"

namespace zentrox {

class UiRect;

class Canvas;
class IBattleCamera;
class Image;

/// The marker of one loose gadget.
class UIIdleGadgetsElement : public Component {
public:
    void SetGadgetType(eGadgetType type);

protected:
    void ListFields(FieldList& fields) override;

private:
    Ref<Image> _image;

    eGadgetType _gadtype = eGadgetType::None;
};

/// Marks the loose gadgets that the player would miss: those out of sight, and those behind the creature.
class UIIdleGadgets : public Component {
public:
    void SetBattleCamera(Ref<IBattleCamera> camera) { battleCamera = camera; }
    /// Those that mark a gadget now. They are placed before the markers over the creatures, which keep clear of them.
    std::vector<Ref<UiRect>> shownMarkers() const;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override { _elements = ObjectArray(_element); }
    void OnLateFrame() override;

private:
    /// Returns how many markers it has used.
    int MarkGadgets();
    void Place(Transform& marker, Vector3 position) const;

    Ref<Canvas> _canvass;
    Ref<UIIdleGadgetsElement> _element;

    Ref<IBattleCamera> battleCamera;
    ObjectArray<UIIdleGadgetsElement> _elements;
};

}  // namespace zentrox
