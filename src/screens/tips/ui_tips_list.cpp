/*
 * Fills a scrolling list with the general tips each time it is enabled.
 */
#include "screens/tips/ui_tips_list.h"

#include "framework/localization/text_localizer.h"
#include "framework/scenes/tips_data.h"
#include "touch/glyphs/button_strings.h"

namespace zentrox {

REGISTER_COMPONENT(UITipsListElement);
REGISTER_COMPONENT(UITipsList);

void UITipsListElement::ListFields(FieldList& fields) { fields.Add("_text", _text); }

void UITipsListElement::SetText(std::string text) {
    _text->SetText(ButtonStrings::GetButtonStringRemaped(std::move(text)));
}

void UITipsList::OnEnable() {
    UIScroller::OnEnable();
    Reflesh();
}

void UITipsList::Reflesh() {
    // Switched off first, so that elements of an earlier, longer fill don't linger.
    _elements.Deactivate();
    if (const TipsData::Tips* tips = TipsData::Instance()->GetTip(kGeneralTips)) {
        for (int index = 0; index < tips->randomCount(); ++index) {
            // Index 10, shown as TIPS 11, is the last to use GetText; index 11, shown as TIPS 12,
            // uses GetTextM.
            const std::string text = index < kFirstTouchWording ? tips->GetText(index) : tips->GetTextM(index);
            _elements.Get(index)->SetText(Format("TIPS {0}\n{1}", index + 1, text));
        }
    }
    RefleshSelectable();
}

}  // namespace zentrox
