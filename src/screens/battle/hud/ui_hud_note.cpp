/*
 * Shows a short text on the HUD until its player has had it on screen for `_seconds`. Each frame
 * OnFrame decides whether the note is due and may show, then advances its clock, fades it and
 * refreshes its words. The notes share two static lists: `_read` retires a key for a player, and
 * `_shown` holds the turns, so that a note waits while one that it would overlap has its turn.
 */
#include "screens/battle/hud/ui_hud_note.h"

#include "battle/battle_manager.h"
#include "battle/tutorial/tutorial.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/localization.h"
#include "framework/settings/configure.h"
#include "menus/widgets/util_ui.h"
#include "screens/battle/hud/hud_util.h"
#include "screens/battle/hud/ui_damage_others.h"

namespace zentrox {

REGISTER_COMPONENT(UIHudNote);

void UIHudNote::ListFields(FieldList& fields) {
    fields.Add("_key", _key);
    fields.Add("_seconds", _seconds);
    fields.Add("_text", _text);
    fields.Add("_group", _group);
    fields.Add("_watch", _watch);
    fields.Add("_least", _least);
    fields.Add("_touchToo", _touchToo);
    fields.Add("_button", _button);
    fields.Add("_narrowOffset", _narrowOffset);
}

void UIHudNote::OnCreate() {
    UiRect& place = UiRect::Of(object());
    place.SetOffset(place.offset() + _narrowOffset * UtilUI::Aspect4_3Ratio());
}

bool UIHudNote::IsWatchedShown() const {
    return !_watch || (_watch->isActiveAndEnabled() && _watch->fillAmount() >= _least);
}

bool UIHudNote::isRead() const { return _read.contains({_key, _player}); }

// Starts hidden, so that nothing shows before OnFrame has decided.
void UIHudNote::OnEnable() {
    _group->SetOpacity(0);
    _text->SetEnabled(false);
}

void UIHudNote::OnFrame() {
    const Ref<BattleManager> battle = BattleManager::InstanceIfExist();
    // A lesson's own words teach the HUD, and a note beside them would cover the teacher.
    const bool isFighting = battle && battle->timeScaleMode() == BattleManager::eTimeScaleMode::Battle &&
                            !battle->isFinished() && !Configure::hideHud() && !Tutorial::tutorialExec();
    const bool isForDevice = _touchToo || HudUtil::DeviceOf(_player) != HudUtil::Device::Touch;
    const bool isDue = isForDevice && !isRead() && IsWatchedShown();
    // A pause or a hidden HUD keeps a note's turn, so that the same notes come back.
    if (!isDue) {
        EndTurn();
    }
    // TakesTurn must come last: it enters the note in `_shown`, which one that may not show now
    // must not do.
    _text->SetEnabled(isFighting && isDue && TakesTurn());
    KeepMarkersClear(_text->enabled());
    if (!_text->enabled()) {
        _group->SetOpacity(0);
        return;
    }

    // Reached only while the text shows, so an interrupted note resumes where it stopped.
    // Unscaled, so slow motion does not lengthen the reading time.
    _shownFor += Time::unscaledDelta();
    if (_shownFor >= _seconds) {
        _read.insert({_key, _player});
    }
    // Fades in and out by the nearer end: of 5 seconds, 0.15 and 4.85 both give half opacity, and
    // 0.3 to 4.7 gives full. Past the end the negative value clamps to 0.
    _group->SetOpacity(Clamp01(std::min(_shownFor, _seconds - _shownFor) / kFadeSeconds));
    ShowWords();
}

// `_shown` holds plain pointers, so a destroyed note must not stay in it.
void UIHudNote::OnDestroy() { EndTurn(); }

bool UIHudNote::TakesTurn() {
    // A note that holds its turn keeps it; without this check it would find its own bounds in the
    // list and refuse itself.
    if (std::ranges::find(_shown, this) != _shown.end()) {
        return true;
    }
    const Rect place = UiRect::Of(object()).worldBounds();
    const auto covers = [&](const UIHudNote* other) {
        const Rect there = UiRect::Of(other->object()).worldBounds();
        return other->_player == _player && place.x < there.x + there.width && there.x < place.x + place.width &&
               place.y < there.y + there.height && there.y < place.y + place.height;
    };
    if (std::ranges::any_of(_shown, covers)) {
        return false;
    }
    _shown.push_back(this);
    return true;
}

void UIHudNote::EndTurn() { std::erase(_shown, this); }

void UIHudNote::KeepMarkersClear(bool kept) {
    // The shared list of kept areas is touched only when the state flips, not in every frame.
    if (std::exchange(_keepsMarkersClear, kept) != kept) {
        UIDamageOthers::KeepClearOf(_text->transform().parent()->object().GetComponent<UiRect>(), kept);
    }
}

// The device may change at any time.
void UIHudNote::ShowWords() {
    std::string words = Localization::Get(_key);
    // `Num` stands for no button, and the words are then shown unformatted.
    if (_button != eBUTTONS::Num) {
        words = Format(words, HudUtil::ButtonGlyph(_button, _player));
    }
    if (words != _text->text()) {
        _text->SetText(std::move(words));
    }
}

}  // namespace zentrox
