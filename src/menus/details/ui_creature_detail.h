#pragma once

#include "menus/details/ui_detail.h"
#include "menus/viewers/model_viewer_creature.h"

namespace zentrox {

class Image;
class PCParameter;
class UIUnitParam;
struct UnitParamForSave;

/// Describes a kind of creature by its mass, reach, acceleration, speed, turning and size, and a unit by its growth.
class UICreatureDetail : public UIDetail {
public:
    /// `None` for no kind.
    eCreatureType creatureType() const { return _creatureType; }
    void SetCreatureType(eCreatureType type);
    void SetUnit(UnitParamForSave* unit);

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnDestroy() override { modelViewerCreature.OnDestroy(); }

    ModelViewer& modelViewerBase() override { return modelViewerCreature; }
    bool hasSubject() const override { return _creatureType != eCreatureType::None; }
    void LoadModel() override { modelViewerCreature.LoadCreature(_creatureType); }
    void ClearModel() override { modelViewerCreature.ClearCreature(); }

private:
    static std::array<Figure, 6> FiguresOf(const PCParameter& tuning);

    void NameAccelerationRow();

    Ref<TextLocalizerBase> _text;
    Ref<Image> _portrait;  ///< this and the next two are optional
    Ref<SceneObject> _accel;
    Ref<UIUnitParam> _uiUnitParam;

    ModelViewerCreature modelViewerCreature{*this};
    eCreatureType _creatureType = eCreatureType::None;
};

}  // namespace zentrox
