#pragma once

#include "menus/lists/ui_scroller.h"

namespace zentrox {

class TextLocalizerBase;

/// One numbered tip.
class UITipsListElement : public Component {
public:
    /// Puts the pictures of the current controller's buttons in place of their marks.
    void SetText(std::string text);

protected:
    void ListFields(FieldList& fields) override;

private:
    Ref<TextLocalizerBase> _text;
};

/// Every general tip with its number, in a list that follows the cursor.
class UITipsList : public UIScroller<UITipsListElement> {
public:
    static constexpr int kGeneralTips = 99;
    /// From this tip on, the lines use their second wording.
    static constexpr int kFirstTouchWording = 11;

    void Reflesh();

protected:
    void OnEnable() override;
};

}  // namespace zentrox
