#include "menus/settings/ui_controls_page.h"

#include "battle/tutorial/tutorial.h"
#include "engine/core/format.h"
#include "engine/platform/application.h"
#include "engine/ui/text.h"
#include "framework/localization/localization.h"
#include "framework/settings/configure.h"
#include "input/control_manager.h"
#include "menus/settings/row_input.h"
#include "menus/settings/ui_settings.h"
#include "menus/widgets/ui_left_or_right.h"
#include "touch/cursor/pad_selection.h"
#include "touch/glyphs/button_strings.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {
namespace {

using enum eBUTTONS;
using eControl = UIControlsPage::eControl;
using eDevice = UIControlsPage::eDevice;

/// One device's side of a row: the glyphs of some buttons, placed into words when there are any.
struct Way {
    std::vector<eBUTTONS> buttons;
    std::string_view words;  ///< a text key; without one the glyphs stand alone
    bool keysOnly = false;   ///< the keys of buttons that the mouse has as well, which the words name
};

/// A row of the page, as the README's table has it. A way with neither buttons nor words leaves the row out.
struct Control {
    Way pad;
    Way keys;
    Way touch;
};

/// In the order of `eControl`.
const std::array<Control, ToInt(eControl::Num)> kControls{{
    {{{}, "CONTROLS_PAD_WALK"}, {{LStickUp, LStickLeft, LStickDown, LStickRight}}, {{}, "CONTROLS_TOUCH_WALK"}},
    {{{}, "CONTROLS_AGAIN"}, {{FaceDown}, "CONTROLS_KEYS_DASH"}, {{}, "CONTROLS_AGAIN"}},
    {{{LStick, RStick}}, {{}, "CONTROLS_MOUSE"}, {{}, "CONTROLS_TOUCH_ARMS"}},
    {{{LT, RT}}, {{LT, RT}}, {{}, "CONTROLS_TOUCH_PUNCH"}},
    {{{LB, RB}}, {{LB, RB}}, {{}, "CONTROLS_TOUCH_GUARD"}},
    {{{LB, RB}}, {{FaceLeft, FaceRight}}, {{}, "CONTROLS_TOUCH_PICKUP"}},
    {{{FaceLeft, FaceRight}}, {{FaceLeft, FaceRight}}, {{}, "CONTROLS_TOUCH_THROW"}},
    {{{FaceUp}}, {{FaceUp}}, {{}, "CONTROLS_TOUCH_CLIMB"}},
    {{{LStick, RStick}, "CONTROLS_PAD_CAMERA"}, {{LStick, RStick}, "CONTROLS_KEYS_CAMERA", true}, {}},
    {{{Back}}, {{Back}}, {{}, "CONTROLS_TOUCH_HYPER"}},
    {{{LStick, RStick}, "HUD_STAND_UP_PAD"},
     {{LStickLeft, LStickRight}, "HUD_STAND_UP_KEYS"},
     {{}, "HUD_STAND_UP_TOUCH"}},
    {{{Start}}, {{Start}}, {{}, "CONTROLS_TOUCH_PAUSE"}},
}};

/// Where a touch layout differs from the signs, whose words are the rows' own.
struct LayoutWay {
    TouchLayout layout;
    eControl control;
    Way touch;
};

const std::array kLayoutWays{
    LayoutWay{TouchLayout::PlainSigns, eControl::Guard, {{}, "CONTROLS_PLAIN_GUARD"}},
    LayoutWay{TouchLayout::PlainSigns, eControl::Throw, {{}, "CONTROLS_PLAIN_THROW"}},
    LayoutWay{TouchLayout::Gestures, eControl::Punch, {{}, "CONTROLS_GESTURE_PUNCH"}},
    LayoutWay{TouchLayout::Gestures, eControl::Guard, {{}, "CONTROLS_GESTURE_GUARD"}},
    LayoutWay{TouchLayout::Gestures, eControl::Pickup, {{}, "CONTROLS_GESTURE_PICKUP"}},
    LayoutWay{TouchLayout::Gestures, eControl::Throw, {{}, "CONTROLS_GESTURE_THROW"}},
    LayoutWay{TouchLayout::Manual, eControl::Walk, {{}, "CONTROLS_MANUAL_WALK"}},
    LayoutWay{TouchLayout::Manual, eControl::Dash, {{}, "CONTROLS_MANUAL_DASH"}},
    LayoutWay{TouchLayout::Manual, eControl::Arms, {{}, "CONTROLS_MANUAL_ARMS"}},
    LayoutWay{TouchLayout::Manual, eControl::Guard, {{}, "CONTROLS_MANUAL_GUARD"}},
    LayoutWay{TouchLayout::Manual, eControl::Pickup, {{}, "CONTROLS_MANUAL_PICKUP"}},
    LayoutWay{TouchLayout::Manual, eControl::Throw, {{}, "CONTROLS_MANUAL_THROW"}},
    LayoutWay{TouchLayout::Manual, eControl::Climb, {{}, "CONTROLS_MANUAL_CLIMB"}},
    LayoutWay{TouchLayout::Manual, eControl::Camera, {{}, "CONTROLS_MANUAL_CAMERA"}},
};

/// In the order of `TouchLayout`.
constexpr std::array<std::string_view, ToInt(TouchLayout::Num)> kLayoutNames{
    "TOUCH_LAYOUT_SIGNS", "TOUCH_LAYOUT_PLAIN", "TOUCH_LAYOUT_GESTURES", "TOUCH_LAYOUT_MANUAL"};

const Way& WayOf(eControl control, eDevice device) {
    const Control& row = kControls.at(ToInt(control));
    switch (device) {
        case eDevice::Pad:
            return row.pad;
        case eDevice::Keys:
            return row.keys;
        default:
            break;
    }
    const TouchLayout layout = UITouchToStick::layoutInUse();
    for (const LayoutWay& way : kLayoutWays) {
        if (way.layout == layout && way.control == control) {
            return way.touch;
        }
    }
    return row.touch;
}

}  // namespace

REGISTER_COMPONENT(UIControlsPage);

void UIControlsPage::ListFields(FieldList& fields) {
    fields.Add("_padsel", _padsel);
    fields.Add("_values", _values);
    fields.Add("_rows", _rows);
    fields.Add("_layoutUI", _layoutUI);
    fields.Add("_remapButton", _remapButton);
    fields.Add("_layoutNote", _layoutNote);
    fields.Add("_remapping", _remapping);
}

void UIControlsPage::ListActions(ActionList& actions) {
    actions.Add("Back", this, &UIControlsPage::Back);
    actions.Add("ToRemapping", this, &UIControlsPage::ToRemapping);
}

UIControlsPage::eDevice UIControlsPage::DeviceInUse() {
    switch (ControlManager::controlDevice()) {
        case eControlDevice::Pad:
            return eDevice::Pad;
        case eControlDevice::Touch:
            return eDevice::Touch;
        default:
            return eDevice::Keys;
    }
}

// The glyphs are the first player's: a picture's tag for a button or a key, or a key's name in brackets where it has no
// picture. Two actions on one key show it once.
std::string UIControlsPage::Describe(eControl control) {
    const Way& way = WayOf(control, DeviceInUse());
    std::vector<std::string> glyphs;
    std::string alone;
    for (const eBUTTONS button : way.buttons) {
        glyphs.push_back(way.keysOnly ? ButtonStrings::GetKeyGlyph(button) : ButtonStrings::GetButtonGlyph(button));
        if (glyphs.size() < 2 || glyphs.back() != glyphs.front()) {
            alone += (alone.empty() ? "" : " ") + glyphs.back();
        }
    }
    if (way.words.empty()) {
        return alone;
    }
    std::string words = Localization::Get(way.words);
    switch (glyphs.size()) {
        case 0:
            return words;
        case 1:
            return Format(words, glyphs[0]);
        default:
            return Format(words, glyphs[0], glyphs[1]);
    }
}

std::string UIControlsPage::LayoutName() { return Localization::Get(kLayoutNames.at(ToInt(Configure::touchLayout()))); }

// Round and round: the last layout is followed by the first.
void UIControlsPage::StepLayout(int direction) {
    constexpr int kCount = ToInt(TouchLayout::Num);
    Configure::SetTouchLayout(TouchLayout{(ToInt(Configure::touchLayout()) + direction + kCount) % kCount});
    _layoutUI->SetText(LayoutName());
    _shown.reset();
}

// The settings stand aside while the page is open.
void UIControlsPage::Back() {
    _padsel->FadeOut();
    if (const Ref<UISettings> settings = GetComponentInParent<UISettings>()) {
        settings->SetEnabled(true);
    }
}

void UIControlsPage::ToRemapping() { _remapping->FadeIn(); }

void UIControlsPage::OnStart() { _layoutUI->onChange.Subscribe(this, &UIControlsPage::StepLayout); }

void UIControlsPage::OnEnable() {
    _shown.reset();
    _layoutUI->SetText(LayoutName());
    _remapButton->SetActive(Application::edition() == Edition::Desktop);
    // A lesson keeps the signs that its words point at, so the stepper would seem to do nothing.
    if (_layoutNote) {
        _layoutNote->SetActive(Tutorial::isExists());
    }
}

void UIControlsPage::OnFrame() {
    // What the rows say may have been rebound meanwhile.
    if (_remapping->object().activeSelf()) {
        _shown.reset();
        return;
    }
    if (_padsel->isActive() && _padsel->currentIndex() == 0) {
        _layoutUI->Step(RowInput::Step());
    }
    if (const eDevice device = DeviceInUse(); _shown != device) {
        Show(device);
    }
}

void UIControlsPage::Show(eDevice device) {
    _shown = device;
    // Each row says what it says on the device in use.
    for (int row = 0; row < ToInt(eControl::Num) && row < std::ssize(_values); ++row) {
        const std::string value = Describe(static_cast<eControl>(row));
        _rows.at(row)->SetActive(!value.empty());
        _values[row]->SetText(value);
    }
}

}  // namespace zentrox
