/*
 * Fills the credits from a table and moves them by shifting the offset of one rectangle.
 * `UICredit` reads the current language's file at each opening, lets every entry size itself, and
 * adds up the heights that the entries return; that sum is what limits the scrolling.
 * `UICreditEnding` builds nothing: it pushes its rectangle along at a steady speed and loads the
 * selector scene when a fixed length has passed. Both move in the late frame and start from the
 * rectangle's current offset.
 */
#include "menus/credits/ui_credit.h"

#include "engine/assets/asset.h"
#include "engine/core/files.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/vosk_game_system.h"
#include "input/control_manager.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {
namespace {

constexpr float kStickSpeed = 500;  ///< canvas units a second at full lean
// The height in view, which is taken off the credits' height to find how far they can scroll.
constexpr float kViewHeight = 540;
/// Where the ending's roll has passed its last line.
constexpr float kEndingLength = 1380;
// Multiplies the roll's speed: at the default 100 units a second it becomes 400.
constexpr float kHurry = 4;
constexpr Vector2 kHeadingAlign{0, 0};  ///< the lower left

std::filesystem::path LanguagesFolder() { return Assets::folder() / "streaming" / "Languages"; }

int LineCount(const std::string& text) {
    // Counts line breaks plus one, so "a\nb" has 2 lines, and a break at the very end counts as
    // one more line.
    return text.empty() ? 0 : static_cast<int>(std::ranges::count(text, '\n')) + 1;
}

}  // namespace

REGISTER_COMPONENT(UICreditElement);
REGISTER_COMPONENT(UICredit);
REGISTER_COMPONENT(UICreditEnding);

void UICreditElement::ListFields(FieldList& fields) {
    fields.Add("_label", _label);
    fields.Add("_name", _name);
    fields.Add("_transform", _transform);
}

void UICreditElement::OnCreate() {
    // Taken before `Set` changes either. Later heights are multiples of this size and not of the
    // current one, so an entry that is used again does not keep growing.
    _defaultRect = _transform->size();
    _labelAlign = _label->element()->align();
}

float UICreditElement::Set(const std::string& label, const std::string& names) {
    object().SetActive(true);
    // One line of label and three of names make three lines. An entry with neither still takes
    // one, which leaves a blank line in the list.
    const int lines = std::max({LineCount(label), LineCount(names), 1});
    const float height = _defaultRect.y * static_cast<float>(lines);
    _transform->SetSize({_defaultRect.x, height});
    _label->SetText(label);
    // A heading stands on the entry's last line, below the names of the entry above.
    _label->element()->SetAlign(names.empty() ? kHeadingAlign : _labelAlign);
    // Switched both ways, because the same element may have been a heading before and now have
    // names, or the reverse.
    _name->SetTextEnabled(!names.empty());
    if (!names.empty()) {
        _name->SetText(names);
    }
    return height;
}

void UICredit::ListFields(FieldList& fields) {
    fields.Add("_creditElenent", _creditElenent);
    fields.Add("_licenceElenent", _licenceElenent);
    fields.Add("_creditRect", _creditRect);
    fields.Add("_scroll", _scroll);
}

std::filesystem::path UICredit::CreditPath(eLanguage language) {
    const eLanguage file =
        language == eLanguage::Russian || language == eLanguage::Korean ? eLanguage::English : language;
    return LanguagesFolder() / ("credit" + EnumName(file) + ".csv");
}

void UICredit::OnEnable() {
    // The pool is made at the first opening and kept. Later openings reuse its entries.
    if (!_creditElements.Count()) {
        _creditElements = ObjectArray<UICreditElement>(_creditElenent);
    }
    // Every entry is hidden before the table is read, since `Set` shows only those with a row.
    // Otherwise a shorter table would leave old entries at its end.
    _creditElements.Deactivate();
    _creditRect->SetOffset({0, 0});
    CsvReader table;
    table.ReadFile(CreditPath(Localization::currentLanguage()));
    Build(table);
}

void UICredit::Build(const CsvReader& table) {
    // Starts again from 0, or the heights of earlier openings would add up and allow scrolling
    // past the end.
    _height = 0;
    for (int row = 0; row < table.Count(); ++row) {
        _height += _creditElements.Get(row)->Set(table.Get(row, 0), table.Get(row, 1));
    }
    AddLicence();
}

void UICredit::AddLicence() {
    if (!_licenceElenent) {
        return;
    }
    const std::optional<std::string> text = ReadFile(LanguagesFolder() / "licence.txt");
    // If the file cannot be read the text is empty, and the entry still takes the height of one
    // line. Without names, the licence is laid out as a heading.
    _height += _licenceElenent->Set(text.value_or(""), "");
    // Moved to the end after the rows are filled, so that it follows them however many the pool
    // holds.
    _licenceElenent->transform().SetAsLastSibling();
}

void UICredit::OnLateFrame() {
    float y = _creditRect->offset().y;
    if (ControlManager::isExists()) {
        y += ControlManager::Instance()->GetStick(0, 0).y * Time::delta() * kStickSpeed;
    }
    if (_scroll) {
        // Dragging is off while the player uses buttons, so that the stick alone moves the offset.
        _scroll->SetEnabled(!uGuiPadSelection::isButtonDevice());
    }
    // Also limits an offset that came from dragging, as `y` started from the rectangle. Credits
    // 1200 high stop at 1200 - 540 = 660; credits shorter than the view give a limit of 0 and stay
    // put.
    y = y < 0 ? 0 : std::min(y, std::max(_height - kViewHeight, 0.0f));
    _creditRect->SetOffset({_creditRect->offset().x, y});
}

void UICreditEnding::ListFields(FieldList& fields) {
    fields.Add("_creditRect", _creditRect);
    fields.Add("_scroolSpeed", _scroolSpeed);
}

void UICreditEnding::OnLateFrame() {
    // A finger held on the screen hurries the roll as held decide does: a phone has no other decide here.
    const bool hurried =
        (ControlManager::isExists() && ControlManager::Instance()->GetGuiInput(eGUI_INPUT::DECIDE, 0)) ||
        !Input::touches().empty();
    // From offset 0 at the default speed the ending takes 1380 / 100 = 13.8 seconds, or 3.45 if
    // hurried throughout.
    const float y = _creditRect->offset().y + _scroolSpeed * Time::delta() * (hurried ? kHurry : 1);
    _creditRect->SetOffset({_creditRect->offset().x, y});
    // The roll goes on moving after the end is reached, so the condition stays true on later
    // frames. The exchange lets only the first of them load the scene.
    if (y > kEndingLength && !std::exchange(_done, true)) {
        SceneManager::LoadWithFade(VoskGameSystem::selectorSceneName);
    }
}

}  // namespace zentrox
