/*
 * Turns a level's spawn list into groups of lines, one group for each wave. `SetInfo` clears the
 * panel, takes its groups from `GetEnemyArray` and fills their lines in the order of the list.
 * Groups are created when first needed and afterwards only switched on and off, so the next level
 * reuses them. Apart from that the panel turns its pages, and `_mode` remembers which one shows.
 */
#include "screens/campaign/ui_enemies_info.h"

#include "battle/levels/level_dictionary.h"
#include "creatures/creature_dictionary.h"
#include "engine/core/format.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/settings/vosk_game_system.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "input/control_manager.h"
#include "touch/cursor/ui_touch_cursor.h"

namespace zentrox {

REGISTER_COMPONENT(UIEnemiesInfoElement);
REGISTER_COMPONENT(UIEnemiesInfoElementArray);
REGISTER_COMPONENT(UIEnemiesInfo);

void UIEnemiesInfoElement::ListFields(FieldList& fields) {
    fields.Add("_creature", _creature);
    fields.Add("_gadget", _gadget);
    fields.Add("_text", _text);
}

void UIEnemiesInfoElement::SetInfo(const LevelSpawnData::SpawnData& entry) {
    const CreatureDictionary* creatures = CreatureDictionary::Instance();
    const CreatureDictionary::CreatureInfo* info = creatures ? creatures->GetCreatureInfo(entry.creature()) : nullptr;
    if (!info) {
        object().SetActive(false);
        return;
    }
    _text->SetText(info->Name());
    object().SetActive(true);
    _creature->SetSprite(info->iconSprite());
    const GadgetDictionary* gadgets = GadgetDictionary::Instance();
    // Runs over the pictures and not over the entry's gadgets. A list that is too short, a `None`
    // or a gadget missing from the catalogue hides its picture, and gadgets beyond the last
    // picture are left out.
    for (size_t slot = 0; slot < _gadget.size(); ++slot) {
        const bool has = slot < entry.gadgets().size() && entry.gadgets()[slot] != eGadgetType::None;
        const GadgetDictionary::GadgetInfo* gadget =
            has && gadgets ? gadgets->GetGadgetInfo(entry.gadgets()[slot]) : nullptr;
        _gadget[slot]->object().SetActive(gadget != nullptr);
        if (gadget) {
            _gadget[slot]->SetSprite(gadget->iconSprite);
        }
    }
}

void UIEnemiesInfoElementArray::ListFields(FieldList& fields) {
    fields.Add("_element", _element);
    fields.Add("_caption", _caption);
}

void UIEnemiesInfoElementArray::OnCreate() { _elements = ObjectArray(_element); }

void UIEnemiesInfoElementArray::Set(int index, const LevelSpawnData::SpawnData& entry) {
    _elements.Get(index)->SetInfo(entry);
}

void UIEnemiesInfoElementArray::Clear() { _elements.Deactivate(); }

void UIEnemiesInfoElementArray::SetWave(int wave) {
    if (_caption) {
        _caption->SetText(Format(Localization::Get("CAMPAIGN_WAVE"), wave));
    }
}

void UIEnemiesInfo::ListFields(FieldList& fields) {
    fields.Add("_enemy", _enemy);
    fields.Add("_modes", _modes);
    fields.Add("_noWaves", _noWaves);
    fields.Add("_switchDialogY", _switchDialogY);
    fields.Add("_switchY", _switchY);
}

void UIEnemiesInfo::OnCreate() {
    if (VoskGameSystem::isExhibition()) {
        object().SetActive(false);
        return;
    }
    // This is the model that the groups are copied from, so it stays hidden; `GetEnemyArray`
    // switches on each copy that it hands out.
    _enemy->object().SetActive(false);
    if (_modes.size() > 1 && _modes.front()) {
        StartRoutine(UITouchCursor::CoAddSideButtonOverray(&_modes.front()->transform(), [](Ref<SceneObject> overlay) {
            // The negative x scale mirrors the overlay left to right.
            overlay->transform().SetLocalScale({-1, 1, 1});
        }));
    }
}

void UIEnemiesInfo::OnFrame() {
    if (ControlManager::isExists() && _modes.size() > 1 &&
        ControlManager::Instance()->GetButtonDown(0, eBUTTONS::FaceLeft)) {
        Switch();
    }
}

// Goes through all pages so that one at most stays active. A mode outside the list hides every
// page.
void UIEnemiesInfo::SetMode(int mode) {
    _mode = mode;
    for (int page = 0; page < std::ssize(_modes); ++page) {
        if (_modes[page]) {
            _modes[page]->SetActive(page == mode);
        }
    }
}

void UIEnemiesInfo::Switch() {
    // An empty list would make the remainder below divide by zero. With two pages, mode 1 wraps
    // back to 0.
    if (!_modes.empty()) {
        SetMode((_mode + 1) % static_cast<int>(_modes.size()));
    }
}

void UIEnemiesInfo::SetSwitchDialogPosition(bool on) {
    if (_modes.empty() || !_modes.front()) {
        return;
    }
    if (const Ref<UiRect> page = _modes.front()->GetComponent<UiRect>()) {
        // Only the height changes; the page keeps its x offset.
        page->SetOffset({page->offset().x, on ? _switchDialogY : _switchY});
    }
}

Ref<UIEnemiesInfoElementArray> UIEnemiesInfo::GetEnemyArray(int index) {
    // Creates each group up to the index, so asking for index 2 while one group exists adds two.
    // Copies go under the model's own parent. The group returned is also switched on, so a call
    // made just to look at a group shows it.
    while (std::ssize(_enemies) <= index) {
        _enemies.push_back(Instantiate(_enemy, _enemy->transform().parent()));
    }
    const Ref<UIEnemiesInfoElementArray> group = _enemies[index];
    group->object().SetActive(true);
    return group;
}

// Hidden groups stay in `_enemies` after `Clear`, so the size of the list would count waves of an
// earlier level.
int UIEnemiesInfo::groupCount() const {
    return static_cast<int>(
        std::ranges::count_if(_enemies, [](const auto& group) { return group->object().activeSelf(); }));
}

void UIEnemiesInfo::Clear() {
    for (const Ref<UIEnemiesInfoElementArray>& group : _enemies) {
        group->Clear();
        group->object().SetActive(false);
    }
}

void UIEnemiesInfo::SetInfo(eStages stage, int level) {
    Clear();
    const LevelDictionary* catalogue = LevelDictionary::Instance();
    const LevelSpawnData* data = catalogue ? catalogue->GetLevelSpawnData(stage, level) : nullptr;
    const bool hasWaves = data && !data->spawnData.empty();
    if (_noWaves) {
        _noWaves->SetActive(!hasWaves);
    }
    if (!hasWaves) {
        return;
    }
    int group = 0;
    int line = 0;
    Ref<UIEnemiesInfoElementArray> current = GetEnemyArray(group);
    current->SetWave(1);
    for (const LevelSpawnData::SpawnData& entry : data->spawnData) {
        // An entry of this spawn type opens a new wave and is itself the first line of it. If the
        // third of four entries has it, wave 1 lists the first two and wave 2 the last two, with
        // the line number starting again at 0.
        if (entry.spawnType() == LevelSpawnData::SPAWN_TYPE::DESTORYED) {
            current = GetEnemyArray(++group);
            current->SetWave(group + 1);
            line = 0;
        }
        current->Set(line++, entry);
    }
}

}  // namespace zentrox
