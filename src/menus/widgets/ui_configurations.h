#pragma once

#include <array>

#include "engine/core/math/curve.h"
#include "engine/ui/text/font.h"
#include "framework/singletons/singleton_scriptable_object.h"

namespace zentrox {

/// The colours and fonts that code, and not a screen's content, puts on the UI.
class UIConfigurations : public Velquor::SingletonScriptableObject<UIConfigurations> {
public:
    struct LanguageToFont {
        void ListFields(FieldList& fields) {
            fields.Add("_font", _font);
            fields.Add("_sizeScale", _sizeScale);
        }

        Font _font = Font::Body;
        float _sizeScale = 1;
    };

    static UIConfigurations* Instance() { return Load("Scriptable/UIConfigurations"); }

    /// Full stamina reads the start of the gradient.
    Color GetStaminaGaugeColor(float stamina) const { return _staminaGaugeColor.Evaluate(1 - stamina); }

    std::array<Color, 2> boldColors;  ///< of names: at rest, then highlighted
    Color _backGroundColor;
    std::vector<LanguageToFont> _languageToFont;  ///< by `eLanguage`
    Gradient _staminaGaugeColor;
    Gradient _trunkGaugeColor;  ///< of the posture gauge

protected:
    void ListFields(FieldList& fields) override {
        fields.Add("boldColors", boldColors);
        fields.Add("_backGroundColor", _backGroundColor);
        fields.Add("_languageToFont", _languageToFont);
        fields.Add("_staminaGaugeColor", _staminaGaugeColor);
        fields.Add("_trunkGaugeColor", _trunkGaugeColor);
    }
};

}  // namespace zentrox
