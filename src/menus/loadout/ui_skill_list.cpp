/*
 * Lists a member's unlocked skills as rows, writes their switches to the save data and puts the
 * rows on the second line of a pad cursor. Reflesh builds everything from the save; a row's toggle
 * reports back through OnToggle to SetSkillEnable, and OnDisable saves. Two lists may share one
 * cursor line and one description box, so each list finds its own rows by their parent list. Rows
 * that are switched off remain in the pool, which is why lookups test for active ones.
 */
#include "menus/loadout/ui_skill_list.h"

#include "engine/scene/actions.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/toggle.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/save/save_data_manager.h"
#include "gadgets/skills/skill_dictionary.h"
#include "touch/cursor/pad_selection.h"
#include "touch/glyphs/button_strings.h"

namespace zentrox {
namespace {

// Counted from zero, so this is the second line.
constexpr int kSkillLine = 1;
// Reflesh tries bits 0 to 6, the flags 1 to 64; a skill with a higher flag would get no row.
constexpr int kSkillBits = 7;

}  // namespace

REGISTER_COMPONENT(UISkillListElement);
REGISTER_COMPONENT(UISkillList);

void UISkillListElement::ListFields(FieldList& fields) {
    fields.Add("_toggle", _toggle);
    fields.Add("_button", _button);
    fields.Add("_name", _name);
    fields.Add("_skillList", _skillList);
}

void UISkillListElement::ListActions(ActionList& actions) {
    actions.Add("OnToggle", this, &UISkillListElement::OnToggle);
    actions.Add("OnSelected", this, &UISkillListElement::OnSelected);
}

void UISkillListElement::SetSkill(eSkillFlags skill, eSkillFlags enabled) {
    _skill = skill;
    _name->SetText(SkillDictionary::GetSkillName(EnumName(skill)));
    // Set silently, because the state comes from the save and has no need to be written back.
    _toggle->SetOnSilently(HasFlag(enabled, skill));
}

void UISkillListElement::SetInteractable(bool interactable) { _toggle->SetInteractable(interactable); }

bool UISkillListElement::isOn() const { return _toggle->isOn(); }

void UISkillListElement::OnToggle(bool on) { _skillList->SetSkillEnable(_skill, on); }

void UISkillListElement::OnSelected() {
    const Ref<uGuiPadSelection> cursor = _skillList->padSelection();
    // SetInteractable reaches only the toggle, so the button of a locked row can still be pressed
    // and the lock has to be tested here. With a cursor, the press must also pass confirmSelected;
    // without one, that test is skipped.
    if ((!cursor || cursor->confirmSelected()) && _toggle->interactable()) {
        _toggle->SetOn(!_toggle->isOn());
    }
}

void UISkillList::ListFields(FieldList& fields) {
    fields.Add("_element", _element);
    fields.Add("_padSelection", _padSelection);
    fields.Add("_skillLabel", _skillLabel);
    fields.Add("_skilDesc", _skilDesc);
}

void UISkillList::OnEnable() {
    const int language = ToInt(Localization::currentLanguage());
    // At the first enabling _lang is still -1, so the language is only noted and OnStart fills the
    // list. Later, a changed language rebuilds the rows with new names.
    if (_lang != -1 && _lang != language) {
        Reflesh();
    }
    _lang = language;
}

void UISkillList::OnDisable() {
    // The list may be disabled when the manager no longer exists, and then there is nothing to
    // save.
    if (SaveDataManager::isExists()) {
        SaveDataManager::Instance()->Save();
    }
}

void UISkillList::Reflesh() {
    // The pool is made on the first call, from the model row.
    if (!_elements.Count() && _element) {
        _elements = ObjectArray<UISkillListElement>(_element);
    }
    _elements.Deactivate();
    const SaveDataManager& manager = *SaveDataManager::Instance();
    const bool shown = HasFlag(manager.unlockFeatures(), eUnlockFeatures::Hyper);
    _skillLabel->SetActive(shown);
    if (shown) {
        const eSkillFlags mask = manager.GetSkillEnabledMask(partyIndex);
        const eSkillFlags unlocked = manager.unlockSkills();
        for (int bit = 0; bit < kSkillBits; ++bit) {
            const auto skill = static_cast<eSkillFlags>(1 << bit);
            if (HasFlag(unlocked, skill)) {
                const Ref<UISkillListElement> row = _elements.Add();
                row->SetSkill(skill, mask);
                row->object().SetName(EnumName(skill));
            }
        }
        // Must follow the loop, since it finds the rows through GetElement.
        SkillsSetInterective(HasFlag(mask, eSkillFlags::HYPER));
    }
    if (_padSelection) {
        // The line has to exist before at() asks for it, which would otherwise throw.
        _padSelection->ExpandColumn(kSkillLine + 1);
        auto& line = _padSelection->selection().at(kSkillLine)._selectable;
        // The leader's list empties the whole line, while another member's removes just its own
        // rows and appends them again. On a shared cursor the leader therefore refreshes first: 3
        // leader rows and then 2 partner rows make 5, but a later refresh of the leader alone
        // leaves 3.
        if (partyIndex == 0) {
            line.clear();
        } else {
            std::erase_if(line, [this](const Ref<Control>& control) {
                return control && control->GetComponentInParent<UISkillList>() == this;
            });
        }
        const std::vector<Ref<Control>> rows = selectables();
        line.insert(line.end(), rows.begin(), rows.end());
        _padSelection->CalcFeedback();
    }
}

void UISkillList::SetPadSelection(Ref<uGuiPadSelection> selection) {
    if (selection == _padSelection) {
        return;
    }
    // The old cursor may never have been given a second line, so the count is tested before its
    // rows are taken off.
    if (_padSelection && _padSelection->lineCount() > kSkillLine) {
        std::erase_if(_padSelection->selection().at(kSkillLine)._selectable, [this](const Ref<Control>& control) {
            return control && control->GetComponentInParent<UISkillList>() == this;
        });
        _padSelection->CalcFeedback();
    }
    _padSelection = selection;
    // A list that has not been filled yet waits for its first Reflesh, which uses the new cursor.
    if (_padSelection && _elements.Count()) {
        Reflesh();
    }
}

void UISkillList::SetSkillEnable(eSkillFlags skill, bool on) {
    SaveDataManager& manager = *SaveDataManager::Instance();
    on ? manager.SetSkillEnabled(partyIndex, skill) : manager.SetSkillDisabled(partyIndex, skill);
    // Only the locks of the other rows change here; their flags in the save stay, so turning HYPER
    // on again brings back the earlier choice.
    if (skill == eSkillFlags::HYPER) {
        SkillsSetInterective(on);
    }
}

// HYPER is not among these, since a locked master switch could not be turned on again. Skills
// without a row are passed over.
void UISkillList::SkillsSetInterective(bool interactable) {
    for (const eSkillFlags skill :
         {eSkillFlags::DAMA, eSkillFlags::HAMEHA, eSkillFlags::ENCHANT, eSkillFlags::COPTER, eSkillFlags::KAIOH}) {
        if (const Ref<UISkillListElement> row = GetElement(skill)) {
            row->SetInteractable(interactable);
        }
    }
}

Ref<UISkillListElement> UISkillList::GetElement(eSkillFlags skill) const {
    for (const Ref<UISkillListElement>& row : _elements.elements()) {
        if (row->object().activeSelf() && row->skill() == skill) {
            return row;
        }
    }
    return nullptr;
}

// Counts active rows only, so the result is a position in selectables(). On a shared cursor line,
// a partner's rows come after the leader's, and the index does not include that offset.
int UISkillList::GetElementIndex(eSkillFlags skill) const {
    int index = 0;
    for (const Ref<UISkillListElement>& row : _elements.elements()) {
        if (row->object().activeSelf()) {
            if (row->skill() == skill) {
                return index;
            }
            ++index;
        }
    }
    return -1;
}

std::vector<Ref<Control>> UISkillList::selectables() const {
    std::vector<Ref<Control>> rows;
    for (const Ref<UISkillListElement>& row : _elements.elements()) {
        if (row->object().activeSelf()) {
            // The cursor steers to the buttons, not the toggles; OnSelected passes the press on.
            rows.push_back(row->button());
        }
    }
    return rows;
}

void UISkillList::OnFrame() {
    if (!_skilDesc) {
        return;
    }
    SceneObject& box = *_skilDesc->object().parent();
    const Ref<Control> current = _padSelection ? _padSelection->currentSelectable() : nullptr;
    const Ref<UISkillListElement> row = current ? current->GetComponentInParent<UISkillListElement>() : nullptr;
    // A computer partner's rows are on the first pad's cursor, and described all the same.
    const bool shown =
        _padSelection && _padSelection->line() == kSkillLine && row && row->GetComponentInParent<UISkillList>() == this;
    // When the cursor has left this list's rows, the exchange lets one pass through to hide the
    // box; after that the list leaves it alone, as another may be using it.
    if (!shown && !std::exchange(_describing, false)) {
        return;
    }
    _describing = shown;
    // Repeated each frame while shown, which also brings the box back if the list that just lost
    // the cursor hid it later in the same frame.
    box.SetActive(shown);
    if (shown) {
        _skilDesc->SetText(
            ButtonStrings::GetButtonStringRemaped(SkillDictionary::GetSkillDesc(EnumName(row->skill()))));
    }
}

}  // namespace zentrox
