/*
 * Fills the panel for one gadget: its name, icon, description lines and the five corners of the
 * chart. SetGadgetType drives it all, reading the gadget's entry in the dictionary and the tuning
 * that belongs to it. Traits are listed first, and the explanation of the chart stands in when
 * they give no line. The lines come from a reused array of texts, so they are put away before each
 * new description.
 */
#include "menus/details/ui_gadget_detail.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "input/control_manager.h"
#include "menus/pickers/catalogue_display.h"
#include "touch/glyphs/button_strings.h"

namespace zentrox {

namespace {

constexpr std::string_view kBullet = "■";

/// A trait's text, in its wording for the touch screen if it has one.
std::string TraitText(std::string_view trait) {
    // "RANGED" becomes DESC_RANGED. On a touch screen DESC_RANGED_M is tried first, and an empty
    // result falls back to the plain key.
    const std::string key = Format("DESC_{0}", trait);
    if (ControlManager::controlDevice() == eControlDevice::Touch) {
        if (std::string text = Localization::Get(key + "_M"); !text.empty()) {
            return text;
        }
    }
    return Localization::Get(key);
}

}  // namespace

REGISTER_COMPONENT(UIGadgetDetail);

void UIGadgetDetail::ListFields(FieldList& fields) {
    UIDetail::ListFields(fields);
    fields.Add("_name", _name);
    fields.Add("_portrait", _portrait);
    fields.Add("_showParamDesc", _showParamDesc);
    fields.Add("_desc", _desc);
}

// The array is built on first use and not with the object, because it needs `_desc`, which is
// filled in through ListFields.
ObjectArray<Text>& UIGadgetDetail::descArray() { return _descArray ? *_descArray : _descArray.emplace(_desc); }

void UIGadgetDetail::SetGadgetType(eGadgetType type) {
    // Hiding the model also clears it, so the previous gadget's model does not stay up under the
    // new name.
    SetShowModel(false);
    _gadgetType = type;

    const GadgetDictionary::GadgetInfo& info = *GadgetDictionary::Instance()->GetGadgetInfo(type);
    const AssetRef<GadgetParameter> tuning = info.parameter();
    _name->SetText(GadgetLabel(type));
    ShowIcon(_portrait, info.iconSprite);

    // This comes before any AddDesc, so that the count below covers this gadget's lines alone.
    descArray().Deactivate();
    if (tuning) {
        DescribeTraits(*tuning);
    }
    if (descArray().ActiveCount() == 0 && _showParamDesc) {
        DescribeChart();
    }

    // There are three cases. A gadget with tuning shows its figures, `None` shows an empty chart
    // with blank texts enabled, and a gadget without tuning shows an empty chart with the texts
    // disabled.
    if (type != eGadgetType::None && tuning) {
        ShowFigures(FiguresOf(*tuning), true);
    } else {
        ShowFigures({}, type == eGadgetType::None);
    }
}

void UIGadgetDetail::DescribeTraits(const GadgetParameter& tuning) {
    if (tuning._twoHand) {
        AddDesc(Localization::Get(LocalizedTextKey::DESC_TWOHAND), true);
    }
    if (tuning._gadgetCategory == eGadgetCategory::Gun) {
        AddDesc(TraitText("RANGED"), true);
    }
    // Each trait is one bit, so bit 3 stands for the flag 8. With `_showParamDesc` off, a trait
    // must also be in AlwaysShowDesc to be listed.
    for (int bit = 0; bit < GadgetParameter::GadgetDescNum; ++bit) {
        const auto trait = static_cast<eGadgetDesc>(1 << bit);
        if (tuning.HasGadgetDesc(trait) && (_showParamDesc || HasFlag(eGadgetDesc::AlwaysShowDesc, trait))) {
            AddDesc(TraitText(EnumName(trait)), true);
        }
    }
}

void UIGadgetDetail::DescribeChart() {
    std::string legend;
    // The order matches the corners in FiguresOf, so change both together.
    for (const std::string key : {"PARAM_MASS", "PARAM_REACH", "PARAM_SHARPNESS", "PARAM_SWING", "PARAM_AREA"}) {
        legend += Format("{0}{1}: {2}\n", kBullet, Localization::Get(key), Localization::Get(key + "_DESC"));
    }
    // The legend is added as one text without a bullet, because each of its lines already begins
    // with one.
    AddDesc(legend, false);
}

void UIGadgetDetail::AddDesc(const std::string& text, bool bullet) {
    constexpr float kTraitSize = 25;
    constexpr float kJapaneseTraitSize = 32;
    constexpr float kPlainSize = 23;
    constexpr Color kPlainColor{0.85f, 0.85f, 0.85f, 0.85f};

    const std::string words = ButtonStrings::GetButtonStringRemaped(text);
    const Ref<Text> line = descArray().Add();
    line->SetSprites(_desc->sprites());
    if (bullet) {
        line->SetText(std::string(kBullet) + words);
        line->SetColor(Color::white);
        line->SetFontSize(Localization::currentLanguage() == eLanguage::Japanese ? kJapaneseTraitSize : kTraitSize);
    } else {
        line->SetText(words);
        line->SetColor(kPlainColor);
        line->SetFontSize(kPlainSize);
    }
}

std::array<UIDetail::Figure, 5> UIGadgetDetail::FiguresOf(const GadgetParameter& tuning) {
    constexpr float kFloor = 0.1f;    // keeps every corner off the centre
    constexpr float kLeastSwing = 5;  // degrees
    const GadgetParameter::ViewOnlyParam& view = tuning._viewOnlyParam;
    // The power flattens masses above 1, and both branches give 1 at a mass of 1. A mass of 32
    // gives a heft of 4, which is drawn at 0.1 + 0.5 * 4 = 2.1 and written as 128.00kg.
    const float heft = tuning._mass > 1 ? std::pow(tuning._mass, 0.4f) : tuning._mass;
    const float swing = tuning.swingAngle();

    // The volume and the text are scaled separately. A range of 5 is drawn at 0.6 and written as
    // 500mm; an area of 4 is also drawn at 0.6, through its root, and written as 400cm. A swing of
    // 4 degrees still moves its corner a little, but reads 0°.
    return {{
        {kFloor + 0.5f * heft, Format("{0:F2}kg", 4 * tuning._mass)},
        {kFloor + view._range / 10, Format("{0}mm", FloorToInt(view._range * 100))},
        {kFloor + 0.9f * tuning._sharpness, FormatNumber(tuning._sharpness, "F1")},
        {kFloor + swing / 90, Format("{0}°", swing < kLeastSwing ? 0 : FloorToInt(swing))},
        {kFloor + 0.25f * std::sqrt(view._area), Format("{0}cm", FloorToInt(view._area * 100))},
    }};
}

}  // namespace zentrox
