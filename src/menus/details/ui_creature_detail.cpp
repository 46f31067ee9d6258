/*
 * Shows one kind of creature: its portrait, its name, and six figures that each have a text and a
 * value for the chart. `SetCreatureType` fills all of this from the dictionary and hides the panel
 * for a saved unit. `SetUnit` builds on it for a unit from the save, and then shows that panel
 * again with the unit's own data. A kind without parameters gets an empty name and no figures.
 */
#include "menus/details/ui_creature_detail.h"

#include "creatures/creature_dictionary.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/ui/image.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/save/unit_param_for_save.h"
#include "menus/details/ui_unit_param.h"
#include "menus/pickers/catalogue_display.h"

namespace zentrox {

namespace {

// Compares the signed components, so a negative one does not count by its size.
float Largest(Vector3 value) { return std::max({value.x, value.y, value.z}); }

}  // namespace

REGISTER_COMPONENT(UICreatureDetail);

void UICreatureDetail::ListFields(FieldList& fields) {
    UIDetail::ListFields(fields);
    fields.Add("_text", _text);
    fields.Add("_portrait", _portrait);
    fields.Add("_accel", _accel);
    fields.Add("_uiUnitParam", _uiUnitParam);
}

void UICreatureDetail::OnCreate() {
    UIDetail::OnCreate();
    NameAccelerationRow();
}

void UICreatureDetail::NameAccelerationRow() {
    constexpr int kAccelerationRow = 2;
    // Row 2 is the third entry of `FiguresOf`, so the two must stay in step if the figures are
    // reordered.
    _texts.at(kAccelerationRow)->SetText(Localization::Get(LocalizedTextKey::PARAM_ACCEL));
}

// The texts take a unit of length for ten centimetres. The curves spread the kinds over the chart.
std::array<UIDetail::Figure, 6> UICreatureDetail::FiguresOf(const PCParameter& tuning) {
    const PCParameter::ViewOnlyParam& view = tuning._viewOnlyParam;
    // A `sumMass` of 100 gives a mass of 60, shown as 60 * 125 / 1000 = 7.5kg and charted as 0.5 *
    // 1.2^1.5, about 0.66.
    const float mass = 0.6f * tuning.sumMass();
    const float reach = tuning._defaultScale * view._armReach;
    const float acceleration = Largest(view._accel);
    const float speed = Largest(view._velocity);
    // Area grows with the square of the scale, while the reach above grows with the scale itself:
    // doubling the scale doubles the reach and makes the area four times as large.
    const float area = Square(tuning._defaultScale) * view._area;

    return {{
        {0.5f * std::pow(mass / 50, 1.5f), Format("{0:F1}kg", mass * 5 * 5 * 5 / 1000)},
        {0.5f * Square(reach / 5), Format("{0}mm", FloorToInt(reach * 100))},
        {Square(acceleration) / 0.3f, Format("{0:F1}cm/s", acceleration * 10)},
        {0.125f * speed, Format("{0:F1}cm/s", speed * 10)},
        {view._angSpeed / 150, Format("{0:F1}deg/s", view._angSpeed)},
        {area / 17, Format("{0}cm", FloorToInt(area * 100))},
    }};
}

void UICreatureDetail::SetCreatureType(eCreatureType type) {
    _creatureType = type;
    SetShowModel(false);

    const CreatureDictionary::CreatureInfo* info = CreatureDictionary::Instance()->GetCreatureInfo(type);
    // A kind that the dictionary does not know passes a null sprite, so the portrait is updated in
    // that case too.
    ShowIcon(_portrait, info ? info->iconSprite() : nullptr);
    if (info && info->parameter()) {
        _text->SetText(info->parameter()->Name());
        ShowFigures(FiguresOf(*info->playerParam()), true);
        // Named again for each kind, after the figures are shown, which also picks up the current
        // language.
        NameAccelerationRow();
        if (_accel) {
            _accel->SetActive(true);
        }
    } else {
        _text->SetText("");
        ShowFigures({}, false);
    }

    // Hidden whichever branch ran, so that the data of a unit shown earlier does not stay beside
    // another kind.
    if (_uiUnitParam) {
        _uiUnitParam->object().SetActive(false);
    }
}

void UICreatureDetail::SetUnit(UnitParamForSave* unit) {
    // Goes first because it hides the unit panel, which the lines below switch on again. A null
    // unit becomes the kind `None`, and the panel stays hidden.
    SetCreatureType(unit ? unit->GetCreatureType() : eCreatureType::None);
    if (unit && _uiUnitParam) {
        _uiUnitParam->object().SetActive(true);
        _uiUnitParam->Reflesh(unit);
    }
}

}  // namespace zentrox
