/*
 * Runs the screen where players choose pads and rebind buttons, sticks, keys and mouse buttons,
 * and builds the table through which a button is translated to the one now bound in its place.
 * Choosing a row starts the input mapper and sets `_mapping`, whose subscriber locks the cursor
 * and shows the prompt. A caught input is handled one frame later: companion actions are bound,
 * the wait ends and the rows are rebuilt from the live maps. Edits change those maps at once and
 * mark the player dirty, and Apply writes the dirty players' maps together with every player's pad
 * choice. Controllers must be ready before rows are filled.
 */
#include "input/settings/ui_control_remapping.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/scenes.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/localization.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "framework/settings/configure.h"
#include "input/control_manager.h"
#include "input/pictures/pad_gui.h"
#include "menus/widgets/platform_glyphs.h"
#include "touch/cursor/pad_selection.h"
#include "touch/glyphs/button_strings.h"
#include "touch/glyphs/platform_sprite_manager.h"

namespace zentrox {
namespace {

using eKeyConfigElements = UIControlRemapping::eKeyConfigElements;
using enum eKeyConfigElements;

/// The cursor's lines.
constexpr int kPlayerLine = 0;
// Holds the pad rows or the keyboard cells, whichever the selected player has, followed by the
// reset and default buttons that are shown.
constexpr int kAssignLine = 1;
constexpr int kMouseLine = 2;
/// After a binding, the cursor steps on to the next row from any row up to this one.
constexpr int kLastStepIndex = 20;

/// What a row shows for an action that nothing is bound to, or a player without a pad.
std::string Unbound() { return Localization::Get("UI_REBIND_NONE"); }
/// Between a row's assignment and the mouse column.
constexpr float kColumnGap = 10;

// Goes from row to action name to action id. `at` throws for a value outside the table, so the
// enumerators have to stay in step with `actionNames`.
int ActionOf(eKeyConfigElements element) {
    return Controllers::ActionId(UIControlRemapping::actionNames.at(ToInt(element)));
}

// These tests compare enumerator values, so they hold only while the four left stick rows come
// first in the enum, with the two right stick rows directly after them.
bool IsStickRow(eKeyConfigElements element) { return element <= KEY_RIGHT_STICK_RIGHT; }
bool IsLeftStickRow(eKeyConfigElements element) { return element <= KEY_LEFT_STICK_LEFT; }
// Left stick down and left share an action with up and right, and are told apart from them by
// their pole.
bool IsNegativeRow(eKeyConfigElements element) {
    return element == KEY_LEFT_STICK_DOWN || element == KEY_LEFT_STICK_LEFT;
}

/// Positive and negative swapped; the whole axis stays.
AxisRange Opposite(AxisRange range) {
    switch (range) {
        case AxisRange::Positive:
            return AxisRange::Negative;
        case AxisRange::Negative:
            return AxisRange::Positive;
        default:
            return range;
    }
}

// One bit for each pairing of player and pad in the saved mask, with eight bits set aside per
// player: player 1 with pad id 2 gives bit (2 + 8) % 32 = 10.
int SavedBit(int player, int padId) { return 1 << ((padId + 8 * player) % 32); }

// The number in the key counts players from 0, while the labels on the screen count from 1.
std::string PreferenceKey(int player) { return Format("{0}{1}", UIControlRemapping::joystickId, player); }

// The enumerator's own name is the localization key, so renaming an enumerator also changes which
// text is looked up.
std::string LabelOf(eKeyConfigElements element) { return Localization::Get(EnumName(element)); }

}  // namespace

REGISTER_COMPONENT(UIControlRemapping);
REGISTER_COMPONENT(UIControlRemappingElement);

// Indexed by eKeyConfigElements, in the same order as `buttons`. The four left stick rows name
// only two actions, since up and down are the two ends of one axis, as are right and left. Code
// that looks up a binding for such a row must therefore also consider its pole or range.
const std::array<std::string_view, UIControlRemapping::kElementCount> UIControlRemapping::actionNames{
    "Left Vertical",
    "Left Horizontal",
    "Left Vertical",
    "Left Horizontal",
    "Right Vertical",
    "Right Horizontal",
    "LB",
    "LT",
    "RB",
    "RT",
    "FaceUp",
    "FaceRight",
    "FaceDown",
    "FaceLeft",
    "DirecUp",
    "DirecRight",
    "DirecDown",
    "DirecLeft",
    "LStick",
    "RStick",
    "Start",
    "Back",
};

// Parallel to `actionNames`: entry n is the button that row n stands for, used both as the key of
// the remapping table and to light the row's button on the picture.
const std::array<eBUTTONS, UIControlRemapping::kElementCount> UIControlRemapping::buttons{
    eBUTTONS::LStickUp,    eBUTTONS::LStickRight, eBUTTONS::LStickDown, eBUTTONS::LStickLeft, eBUTTONS::RStickUp,
    eBUTTONS::RStickRight, eBUTTONS::LB,          eBUTTONS::LT,         eBUTTONS::RB,         eBUTTONS::RT,
    eBUTTONS::FaceUp,      eBUTTONS::FaceRight,   eBUTTONS::FaceDown,   eBUTTONS::FaceLeft,   eBUTTONS::DirecUp,
    eBUTTONS::DirecRight,  eBUTTONS::DirecDown,   eBUTTONS::DirecLeft,  eBUTTONS::LStick,     eBUTTONS::RStick,
    eBUTTONS::Start,       eBUTTONS::Back,
};

// Both naming styles of pad elements lead to the same button, so "L1" and "Left Shoulder" are each
// LB. An element that is not listed, such as a stick axis, gets no entry in the remapping table.
const std::map<std::string, eBUTTONS, std::less<>> UIControlRemapping::IdentifierNameToButton{
    {"Left Shoulder", eBUTTONS::LB},  {"L1", eBUTTONS::LB},
    {"Left Trigger", eBUTTONS::LT},   {"L2", eBUTTONS::LT},
    {"Right Shoulder", eBUTTONS::RB}, {"R1", eBUTTONS::RB},
    {"Right Trigger", eBUTTONS::RT},  {"R2", eBUTTONS::RT},
    {"Y", eBUTTONS::FaceUp},          {"Triangle", eBUTTONS::FaceUp},
    {"B", eBUTTONS::FaceRight},       {"Circle", eBUTTONS::FaceRight},
    {"A", eBUTTONS::FaceDown},        {"Cross", eBUTTONS::FaceDown},
    {"X", eBUTTONS::FaceLeft},        {"Square", eBUTTONS::FaceLeft},
};

// --- The tables that the rest of the game reads ---

void UIControlRemapping::CalcMappedButtons() {
    // Rebuilds every player's table from the first binding of each row's action. If "FaceUp" is
    // bound to the element named "B", the player's table maps FaceUp to FaceRight.
    if (!Controllers::isReady()) {
        return;
    }
    mappedButtons.resize(Controllers::kPlayerCount);
    for (int player = 0; player < Controllers::kPlayerCount; ++player) {
        std::map<eBUTTONS, eBUTTONS>& table = mappedButtons[player];
        // Clearing first drops entries from earlier bindings. A player without a pad has a null
        // map, skips the loop and is left with an empty table, which means no button is changed.
        table.clear();
        const ControllerMap* map = GetControllerMap(player);
        for (int element = 0; map && element < kElementCount; ++element) {
            const std::optional<Binding> binding = map->FirstBindingOf(ActionOf(eKeyConfigElements{element}));
            if (!binding) {
                continue;
            }
            if (const auto listed = IdentifierNameToButton.find(map->ElementName(binding->element));
                listed != IdentifierNameToButton.end()) {
                table[buttons[element]] = listed->second;
            }
        }
    }
}

// Falls back to the button itself when the player is out of range, the tables have not been sized
// yet, or the button has no entry, so callers get a usable button in each case.
eBUTTONS UIControlRemapping::RemapButton(eBUTTONS button, int player) {
    if (player < 0 || player >= std::ssize(mappedButtons)) {
        return button;
    }
    const auto found = mappedButtons[player].find(button);
    return found == mappedButtons[player].end() ? button : found->second;
}

// Gives the map of the player's first pad, or null for a player number out of range or a player
// without a pad. Callers use that null to tell a pad player from one who has none.
ControllerMap* UIControlRemapping::GetControllerMap(int pl_id) {
    if (pl_id < 0 || pl_id >= Controllers::kPlayerCount) {
        return nullptr;
    }
    ControllerPlayer& player = Controllers::Player(pl_id);
    return player.hasPad() ? player.PadMap(player.padIds().front()) : nullptr;
}

// Keyboard and mouse belong to player 0 alone, so both accessors go straight to that player.
ControllerMap* UIControlRemapping::keyboardMap() { return &Controllers::Player(0).keyboardMap(); }
ControllerMap* UIControlRemapping::mouseMap() { return &Controllers::Player(0).mouseMap(); }

// `next` is an index into the list of connected pads, not a pad id. An index out of range returns
// before anything is cleared, so the player keeps what it holds.
void UIControlRemapping::SetPlayerJoystickId(int player, int next) {
    const std::span<Gamepad> pads = Controllers::pads();
    if (player < 0 || player >= Controllers::kPlayerCount || next < 0 || next >= std::ssize(pads)) {
        return;
    }
    ControllerPlayer& holder = Controllers::Player(player);
    holder.ClearControllers();
    // Only player 0 is given the keyboard and mouse along with the pad.
    holder.SetHasKeyboardAndMouse(player == 0);
    holder.AddPad(pads[next].id());
}

// Hands out pads by the saved indices, lowest player first. An index that was already taken is
// skipped: if players 0 and 1 both saved 0, player 0 gets that pad and player 1 is left as it was.
void UIControlRemapping::LoadJoystickIdIds() {
    std::vector<int> applied;
    for (int player = 0; player < Controllers::kPlayerCount; ++player) {
        if (!PlayerPrefsWrapper::HasKey(PreferenceKey(player))) {
            continue;
        }
        const int index = PlayerPrefsWrapper::GetInt(PreferenceKey(player));
        if (std::ranges::count(applied, index) == 0) {
            applied.push_back(index);
            SetPlayerJoystickId(player, index);
        }
    }
}

// --- Binding ---

void UIControlRemapping::OnInputMapped(ControllerMap& map, bool isPadMap, eKeyConfigElements element,
                                       const Binding& mapped) {
    // The LStick actions each stand for one direction, so the half of the axis goes into the range
    // and the contribution stays positive.
    const auto set = [&](std::string_view action, AxisRange range) {
        SetMap(map, Controllers::ActionId(action), mapped, range, Pole::Positive);
    };
    // Up and down share "Cross Vertical", and right and left share "Cross Horizontal", so here the
    // contribution tells the two directions apart. Binding up leaves the binding for down in
    // place.
    const auto setDirection = [&](std::string_view action, Pole contribution) {
        SetMap(map, Controllers::ActionId(action), mapped, mapped.range, contribution);
    };

    // On a pad, one push sets the whole axis. A push on the negative half means the stick reports
    // the wrong sign for this row, so the axis is inverted. If "up" is pushed on the negative
    // half, "Left Vertical" becomes the full axis inverted, LStickUp reads the negative half and
    // LStickDown the positive one.
    if (IsStickRow(element) && isPadMap) {
        SetMapAxis(map, ActionOf(element), mapped.element, mapped.range == AxisRange::Negative);
    }
    switch (element) {
        case KEY_LEFT_STICK_UP:
            set("LStickUp", mapped.range);
            // The pad page has no rows for down and left, so the opposite direction is derived
            // here. Keys have a row for each direction and set only their own.
            if (isPadMap) {
                set("LStickDown", Opposite(mapped.range));
            }
            break;
        case KEY_LEFT_STICK_RIGHT:
            set("LStickRight", mapped.range);
            if (isPadMap) {
                set("LStickLeft", Opposite(mapped.range));
            }
            break;
        case KEY_LEFT_STICK_DOWN:
            set("LStickDown", mapped.range);
            break;
        case KEY_LEFT_STICK_LEFT:
            set("LStickLeft", mapped.range);
            break;
        case KEY_DIR_UP:
            setDirection("Cross Vertical", Pole::Positive);
            break;
        case KEY_DIR_RIGHT:
            setDirection("Cross Horizontal", Pole::Positive);
            break;
        case KEY_DIR_DOWN:
            setDirection("Cross Vertical", Pole::Negative);
            break;
        case KEY_DIR_LEFT:
            setDirection("Cross Horizontal", Pole::Negative);
            break;
        default:
            // The right stick rows need nothing beyond the whole axis set above, and the remaining
            // rows have no companion action.
            break;
    }
}

// Removes all bindings of the action before adding one, so that the axis is its only source and no
// half or older axis keeps feeding it.
void UIControlRemapping::SetMapAxis(ControllerMap& map, int action, int element, bool invert) {
    map.RemoveAction(action);
    map.Add({.action = action, .element = element, .range = AxisRange::Full, .invert = invert});
}

// An action without a binding of that contribution gets a new one, and keeps the bindings that push the other way.
void UIControlRemapping::SetMap(ControllerMap& map, int action, const Binding& mapped, AxisRange range,
                                Pole contribution) {
    // A companion action that the controller setup does not know is passed over without an error.
    if (action == Controllers::kNoAction) {
        return;
    }
    const Binding binding{.action = action, .element = mapped.element, .range = range, .contribution = contribution};
    const std::vector<Binding> bound = map.BindingsOf(action);
    // Only the first binding with this contribution is replaced; further ones with the same
    // contribution stay.
    const auto same = std::ranges::find(bound, contribution, &Binding::contribution);
    if (same == bound.end()) {
        map.Add(binding);
        return;
    }
    const bool replaced = map.Replace(same->id, binding);
    Log::Info("ReplaceElementMap:{0}", replaced);
}

// Also used for the mouse cells. Stick rows carry a sign after the name, "-" when the axis is
// inverted and "+" otherwise, because the glyph alone would look the same both ways.
std::string UIControlRemapping::DescribePad(const ControllerMap& map, eKeyConfigElements element) {
    const std::optional<Binding> binding = map.FirstBindingOf(ActionOf(element));
    if (!binding) {
        return Unbound();
    }
    const std::string name = ButtonStrings::GetElementGlyph(map.ElementName(binding->element));
    return IsStickRow(element) ? Format("{0}:{1}", name, binding->invert ? "-" : "+") : name;
}

// Of several keys, a row that pushes one way shows the last that does.
std::string UIControlRemapping::DescribeKey(const ControllerMap& map, eKeyConfigElements element) {
    std::vector<Binding> bound = map.BindingsOf(ActionOf(element));
    if (IsLeftStickRow(element)) {
        const Pole pole = IsNegativeRow(element) ? Pole::Negative : Pole::Positive;
        std::erase_if(bound, [pole](const Binding& binding) { return binding.contribution != pole; });
        if (!bound.empty()) {
            // With W and then the up arrow both pushing the vertical axis positive, and S pushing
            // it negative, the up row drops S and shows the up arrow. Rows outside the left stick
            // skip this and show their first binding.
            bound.front() = bound.back();
        }
    }
    return bound.empty() ? Unbound() : ButtonStrings::GetElementGlyph(map.ElementName(bound.front().element));
}

// Picks the binding that the new key is to replace. A left stick row shares its action with the
// opposite row, so it must match the pole; taking the first binding could overwrite the key for
// the other direction. Other rows take the first. With no match nothing is named for replacement,
// and the result is whether the mapper started.
bool RemappingUitl::MouseOrKeyboardDialog(InputMapper& mapper, ControllerMap& map, int action,
                                          UIControlRemapping::eKeyConfigElements currentConfig, Pole pole,
                                          AxisRange actionRange) {
    const std::vector<Binding> bound = map.BindingsOf(action);
    std::optional<int> replaced;
    if (!bound.empty()) {
        auto found = bound.begin();
        if (IsLeftStickRow(currentConfig)) {
            found = std::ranges::find(bound, pole, &Binding::contribution);
        }
        if (found != bound.end()) {
            replaced = found->id;
        }
    }
    return mapper.Start(map, {.action = action, .actionRange = actionRange, .replacedBinding = replaced});
}

// --- The screen ---

void UIControlRemapping::ListFields(FieldList& fields) {
    fields.Add("_mappingelement", _mappingelement);
    fields.Add("_playerElement", _playerElement);
    fields.Add("_padSelection", _padSelection);
    fields.Add("_applyButton", _applyButton);
    fields.Add("_resetButton", _resetButton);
    fields.Add("_defaultButton", _defaultButton);
    fields.Add("_pleaseInputSign", _pleaseInputSign);
    fields.Add("_pleaseInputText", _pleaseInputText);
    fields.Add("_keepsText", _keepsText);
    fields.Add("_padGui", _padGui);
    fields.Add("_keyboardGui", _keyboardGui);
    fields.Add("_keyboardOrMouseObj", _keyboardOrMouseObj);
    fields.Add("_mouseX", _mouseX);
    fields.Add("_mouseY", _mouseY);
    fields.Add("_backObject", _backObject);
    fields.Add("_noPadSign", _noPadSign);
}

void UIControlRemapping::ListActions(ActionList& actions) {
    actions.Add("Apply", this, &UIControlRemapping::Apply);
    actions.Add("ResetAssignment", this, &UIControlRemapping::ResetAssignment);
    actions.Add("RestoreDefault", this, &UIControlRemapping::RestoreDefault);
    actions.Add("SetSensivityX", this, &UIControlRemapping::SetSensivityX);
    actions.Add("SetSensivityY", this, &UIControlRemapping::SetSensivityY);
    actions.Add("Back", this, &UIControlRemapping::Back);
}

void UIControlRemapping::OnCreate() {
    // From here on, setting `_mapping` is how a wait for input begins and ends; OnMapping does the
    // work that follows from it.
    _mapping.Subscribe(this, &UIControlRemapping::OnMapping);
    mappingElementArray = ObjectArray(_mappingelement);
    playerElementArray = ObjectArray(_playerElement);
    inputMapper.SetIgnoresMouseMotion(true);
    // The result is handled in a routine rather than in the callback, which gives AfterMapped a
    // frame to wait.
    inputMapper.onMapped.Subscribe(this, [this](const Binding& mapped) { StartRoutine(AfterMapped(mapped)); });
    // Covers a wait that ends by itself, so that the prompt goes and the cursor comes back.
    inputMapper.onStopped.Subscribe(this, [this] { _mapping.Set(false); });
    // Makes room for the three cursor lines, from the players at 0 to the mouse column at 2.
    _padSelection->ExpandColumn(kMouseLine + 1);
    Controllers::onConnected.Subscribe(this, [this](int) { OnPadsChanged(); });
    Controllers::onDisconnected.Subscribe(this, [this](int) { OnPadsChanged(); });
}

void UIControlRemapping::OnEnable() {
    // Balanced by the decrement in OnDisable.
    ++_activeCount;
    ReadPadChoices();
    StartRoutine(Fill());
}

// Each player's choice is the index of the pad that it holds, or the count of pads for none.
void UIControlRemapping::ReadPadChoices() {
    for (int player = 0; player < Controllers::kPlayerCount; ++player) {
        const std::span<Gamepad> pads = Controllers::pads();
        const ControllerPlayer& holder = Controllers::Player(player);
        const auto held = std::ranges::find_if(
            pads, [&holder](const Gamepad& pad) { return holder.hasPad() && pad.id() == holder.padIds().front(); });
        // With two pads connected, 0 and 1 are pads and 2 means none, because a failed search ends
        // at the end of the list. The value depends on the number of pads and has to be read again
        // when that changes.
        _playersJoystickId[player] = static_cast<int>(held - pads.begin());
    }
}

// A pad plugged in or pulled out while the page is open shows at once, with the player it went to.
void UIControlRemapping::OnPadsChanged() {
    // A closed page needs no update here, as OnEnable reads the choices and fills the rows anew.
    if (!isActiveAndEnabled() || !Controllers::isReady()) {
        return;
    }
    ReadPadChoices();
    RefleshPads();
    RefleshAssignment();
}

// The page can open before the controllers are ready, so the rows wait for them.
Routine UIControlRemapping::Fill() {
    co_await Until(Controllers::isReady);
    RefleshPads();
    RefleshAssignment();
}

void UIControlRemapping::OnDisable() {
    --_activeCount;
    if (Controllers::isReady()) {
        // Closing the page by any route saves the maps, whether or not Apply was pressed.
        Controllers::SaveAllMaps();
    }
    _mapping.Set(false);
    _padSelection->SetEnabled(true);
    // The suspension is set through a static call and not on this page's selection alone, so it
    // must be lifted here or it would outlast the page.
    uGuiPadSelection::SetSuspended(false);
    ShowPicture(false);
}

void UIControlRemapping::OnMapping(bool mapping) {
    if (!mapping) {
        // Whoever clears `_mapping` also stops the mapper, so callers need not do both.
        inputMapper.Stop();
    }
    // While an input is awaited the cursor is off; otherwise the press meant for the binding would
    // also move it or press a cell.
    _padSelection->SetEnabled(!mapping);
    uGuiPadSelection::SetSuspended(mapping);
    _pleaseInputSign->SetActive(mapping);
    ShowPicture(mapping);
}

// The sign that asks for an input blinks with the button on the pad, and counts down to when it gives up.
void UIControlRemapping::OnFrame() {
    if (!_pleaseInputSign->activeSelf()) {
        return;
    }
    // Runs every frame, so the text is set only when it differs from what the label shows.
    const auto show = [](Text& label, const std::string& text) {
        if (label.text() != text) {
            label.SetText(text);
        }
    };
    show(*_pleaseInputText, Localization::Get(_askedFor));
    // Rounded up: 4.2 seconds left shows 5, and 0 appears only once the time is used up.
    const int seconds = static_cast<int>(std::ceil(inputMapper.secondsLeft()));
    show(*_keepsText, Format(Localization::Get("UI_REBIND_KEEPS"), seconds));
    if (_padGui) {
        // The prompt blinks with the one button lit on the picture.
        const Color blink = _keyMode && _keyboardGui ? _keyboardGui->GetBlinkColor() : _padGui->GetBlinkColor(0);
        for (const Ref<Text>& label : _pleaseInputSign->GetComponentsInChildren<Text>()) {
            label->SetColor(blink);
        }
    }
}

// The pad for a pad's rows, and the keyboard and mouse for the keys, with what the row being bound has now lit.
void UIControlRemapping::ShowPicture(bool lit) {
    if (!_padGui) {
        return;
    }
    // `Num` stands for no button. The picture that is not in use is always given `Num`, so no
    // light is left on it when the page switches between pad and keys.
    const eBUTTONS button = lit ? buttons.at(ToInt(currentConfig)) : eBUTTONS::Num;
    _padGui->object().SetActive(!_keyMode);
    _padGui->SetBlight(_keyMode ? eBUTTONS::Num : button, "", BLINK_PETTERN::CONTINUOUS);
    if (_keyboardGui) {
        _keyboardGui->object().SetActive(_keyMode);
        _keyboardGui->SetBlight(_keyMode ? button : eBUTTONS::Num, "", BLINK_PETTERN::CONTINUOUS);
    }
}

void UIControlRemapping::RefleshPads() {
    uGuiPadSelection::Controls line;
    const std::span<Gamepad> pads = Controllers::pads();
    for (int player = 0; player < Controllers::kPlayerCount; ++player) {
        const Ref<UIControlRemappingElement> row = playerElementArray.Get(player);
        const Gamepad* pad = GetJoystick(Controllers::Player(player));
        // The pad id follows the model name, which keeps two pads of the same model apart.
        row->SetAssign(Format("{0}P", player + 1), pad ? Format("{0}({1})", pad->model().name, pad->id()) : Unbound());
        row->onSelected = [this, player](bool) { OnSelectedPlayer(player); };
        line.push_back(row->button());
    }
    (void)pads;
    line.push_back(_applyButton);
    // The old line is taken out before the new one goes in, as this runs again on each change of
    // pads and would otherwise add the same buttons twice.
    _padSelection->RemoveRange(kPlayerLine, 0, _padSelection->GetLength(kPlayerLine));
    _padSelection->AddRange(kPlayerLine, line);
    _padSelection->CalcFeedback();
}

void UIControlRemapping::OnSelectedPlayer(int player) {
    _mapping.Set(false);
    inputMapper.Stop();
    // The first press on a player only selects it; pressing the selected player again moves it to
    // its next pad.
    if (player == _selectedPlayer) {
        // Every pad, and then none: the first that no earlier player holds.
        const int padCount = static_cast<int>(Controllers::pads().size());
        const bool hasPad = Controllers::Player(player).hasPad();
        const auto heldEarlier = [player](int index) {
            const int id = Controllers::pads()[index].id();
            const ControllerPlayer* holder = Controllers::HolderOf(id);
            return holder && holder->id() < player;
        };
        int choice = _playersJoystickId[player];
        // The choices form a ring of padCount + 1 places, the last being none. With two pads,
        // player 0 on pad 0 and player 1 on pad 1, a press for player 1 tries (1 + 1) % 3 = 2 and
        // takes none. The next press tries 0, which player 0 holds, and then settles on 1. The
        // last step comes back to the present choice, which changes nothing.
        for (int step = 1; step <= padCount + 1; ++step) {
            const int candidate = (_playersJoystickId[player] + step) % (padCount + 1);
            // None is offered only to a player who has a pad to give up. A pad held by a later
            // player counts as free, so lower player numbers have precedence.
            if (candidate == padCount ? hasPad : !heldEarlier(candidate)) {
                choice = candidate;
                break;
            }
        }
        if (choice != _playersJoystickId[player]) {
            _playersJoystickId[player] = choice;
            playersDirty[player] = true;
            ControllerPlayer& holder = Controllers::Player(player);
            holder.ClearControllers();
            holder.SetHasKeyboardAndMouse(player == 0);
            // For none, the player stays cleared. Player 0 then has only keyboard and mouse, which
            // turns the page to the key rows.
            if (choice < padCount) {
                holder.AddPad(Controllers::pads()[choice].id());
            }
            RefleshPads();
        }
    } else {
        _selectedPlayer = player;
    }
    RefleshAssignment();
}

void UIControlRemapping::RefleshAssignment() {
    // Rows are pooled: all are switched off here and taken up again one by one through Add, so a
    // row's `_element` and callback have to be set on every fill.
    mappingElementArray.Deactivate();
    _padSelection->RemoveRange(kAssignLine, 0, _padSelection->GetLength(kAssignLine));
    _padSelection->RemoveRange(kMouseLine, 0, _padSelection->GetLength(kMouseLine));
    const ControllerMap* map = GetControllerMap(_selectedPlayer);
    // Three cases follow: a pad's rows, the key rows for player 0 without a pad, or a sign for any
    // other player without one. AfterMapped and ShowPicture read `_keyMode` later, so it must be
    // settled before they run.
    _keyMode = !map && _selectedPlayer == 0 && Controllers::Player(0).hasKeyboardAndMouse();
    _mappingelement->transform().parent()->object().SetActive(map || _keyMode);
    _noPadSign->SetActive(!map && !_keyMode);
    if (map) {
        ShowPadRows(*map);
    } else if (_keyMode) {
        ShowKeyRows();
    } else {
        // Nothing to bind: say how the player gets a pad.
        _keyboardOrMouseObj->SetActive(false);
        const std::string name = Format("{0}P", _selectedPlayer + 1);
        _noPadSign->GetComponentInChildren<Text>()->SetText(Format(Localization::Get("UI_REBIND_NO_PAD"), name));
    }
    ShowPicture(_mapping.value());
    // After the rows that may have been cloned just now.
    _resetButton->transform().SetAsLastSibling();
    _defaultButton->transform().SetAsLastSibling();
    _padSelection->CalcFeedback();
}

void UIControlRemapping::ShowPadRows(const ControllerMap& map) {
    _keyboardOrMouseObj->SetActive(false);
    uGuiPadSelection::Controls line;
    for (int index = 0; index < kElementCount; ++index) {
        const eKeyConfigElements element{index};
        // Up and right each bind a whole axis on a pad, and OnInputMapped derives down and left
        // from them.
        if (element == KEY_LEFT_STICK_DOWN || element == KEY_LEFT_STICK_LEFT) {
            continue;
        }
        const Ref<UIControlRemappingElement> row = mappingElementArray.Add();
        row->_element = element;
        row->SetAssign(LabelOf(element), DescribePad(map, element));
        row->onSelected = [this, element](bool) { OnSelected(element); };
        line.push_back(row->button());
    }
    const int padId = Controllers::Player(_selectedPlayer).padIds().front();
    // Set once Apply has stored a map for this player with this pad. Without it there is nothing
    // to go back to, and the reset button is neither shown nor reachable by the cursor.
    const bool saved = PlayerPrefsWrapper::GetInt(savedController) & SavedBit(_selectedPlayer, padId);
    _resetButton->object().SetActive(saved);
    if (saved) {
        line.push_back(_resetButton);
    }
    _defaultButton->object().SetActive(true);
    line.push_back(_defaultButton);
    _padSelection->AddRange(kAssignLine, line);
    // Keeps the remapping tables level with the live map after each edit, before Apply is pressed.
    CalcMappedButtons();
}

void UIControlRemapping::ShowKeyRows() {
    _keyboardOrMouseObj->SetActive(true);
    // Set silently, so that showing the stored values does not count as the player moving a
    // slider.
    _mouseX->SetValueSilently(Configure::mouseSensivityX());
    _mouseY->SetValueSilently(Configure::mouseSensivityY());
    _resetButton->object().SetActive(false);
    _defaultButton->object().SetActive(true);

    const ControllerMap& keys = *keyboardMap();
    const ControllerMap& mouse = *mouseMap();
    const bool easy = ControlManager::IsEasyControl(0);
    uGuiPadSelection::Controls keyLine;
    uGuiPadSelection::Controls mouseLine;
    for (int index = 0; index < kElementCount; ++index) {
        const eKeyConfigElements element{index};
        // The keyboard page has no rows for the right stick or the direction buttons.
        if (element == KEY_RIGHT_STICK_UP || element == KEY_RIGHT_STICK_RIGHT ||
            (element >= KEY_DIR_UP && element <= KEY_DIR_LEFT)) {
            continue;
        }
        std::string label = LabelOf(element);
        if (easy && IsLeftStickRow(element)) {
            // In easy control the left stick rows borrow the direction buttons' labels: row 2,
            // down, takes the label two after KEY_DIR_UP. This relies on both groups running up,
            // right, down, left. Only the label changes; the row still binds the left stick's
            // action.
            label = LabelOf(eKeyConfigElements{index + ToInt(KEY_DIR_UP)});
        } else if (easy && element == KEY_RIGHT_A) {
            label = Localization::Get("WORD_DASH");
        }
        const Ref<UIControlRemappingElement> row = mappingElementArray.Add();
        row->_element = element;
        // Stick rows pass an empty text, which makes SetAssign hide the mouse cell and keeps that
        // cell out of the mouse line below.
        const std::string mouseText = IsStickRow(element) ? "" : DescribePad(mouse, element);
        row->SetAssign(label, DescribeKey(keys, element), mouseText);
        row->onSelected = [this, element](bool onMouse) { OnSelectedKey(element, onMouse); };
        keyLine.push_back(row->button());
        if (!mouseText.empty()) {
            mouseLine.push_back(row->buttonMouse());
        }
    }
    keyLine.push_back(_defaultButton);
    _padSelection->AddRange(kAssignLine, keyLine);
    _padSelection->AddRange(kMouseLine, mouseLine);
}

// Returns whether a wait really began. Callers store the result in `_mapping`, so a row with an
// unknown action, or a mapper that refuses, shows no prompt. `pole` matters only for keyboard and
// mouse.
bool UIControlRemapping::StartListening(ControllerMap& map, eKeyConfigElements element, Pole pole, AxisRange range) {
    const int action = ActionOf(element);
    if (action == Controllers::kNoAction) {
        return false;
    }
    if (map.type() != ControllerType::Pad) {
        return RemappingUitl::MouseOrKeyboardDialog(inputMapper, map, action, element, pole, range);
    }
    // A stick row's action reads the whole axis both ways, which a button could only push one way.
    const std::optional<Binding> first = map.FirstBindingOf(action);
    // Names the action's first binding for replacement, or none if it has no binding yet.
    return inputMapper.Start(map, {.action = action,
                                   .actionRange = range,
                                   .replacedBinding = first ? std::optional(first->id) : std::nullopt,
                                   .takesAxesOnly = IsStickRow(element)});
}

void UIControlRemapping::OnSelected(eKeyConfigElements element) {
    // Ends a wait still running for another row before `currentConfig` changes. `currentConfig`
    // and `_askedFor` must then both be set before `_mapping` turns true, because that lights the
    // picture and raises the prompt from them.
    _mapping.Set(false);
    currentConfig = element;
    PutCursorOn(element, kAssignLine);
    _askedFor = IsStickRow(element) ? "UI_REBIND_PUSH_STICK" : "UI_REBIND_PRESS";
    ControllerMap* map = GetControllerMap(_selectedPlayer);
    _mapping.Set(map && StartListening(*map, element, Pole::Positive, AxisRange::Positive));
}

void UIControlRemapping::OnSelectedKey(eKeyConfigElements element, bool mouse) {
    _mapping.Set(false);
    currentConfig = element;
    // The down and left rows bind the negative end of the action they share with up and right.
    const bool negative = IsNegativeRow(element);
    ControllerMap& map = mouse ? *mouseMap() : *keyboardMap();
    StartRoutine(CursorOnKey(element, mouse ? kMouseLine : kAssignLine));
    _askedFor = mouse ? "UI_REBIND_PRESS_MOUSE" : "UI_REBIND_PRESS_KEY";
    _mapping.Set(StartListening(map, element, negative ? Pole::Negative : Pole::Positive,
                                negative ? AxisRange::Negative : AxisRange::Positive));
}

// A frame later, once the click that chose the cell has been handled.
Routine UIControlRemapping::CursorOnKey(eKeyConfigElements element, int line) {
    co_await NextFrame{};
    PutCursorOn(element, line);
}

// Finds the row for the element, then its cell in the given line, by comparing buttons. The two
// lines have different lengths, as stick rows have no mouse cell, so the row's position cannot
// serve as the index. If nothing matches, the cursor stays where it is.
void UIControlRemapping::PutCursorOn(eKeyConfigElements element, int line) {
    const auto row = std::ranges::find_if(mappingElementArray.elements(), [element](const auto& each) {
        // Rows left over in the pool keep their old `_element`, so only active ones count.
        return each->object().activeSelf() && each->_element == element;
    });
    if (row == mappingElementArray.elements().end()) {
        return;
    }
    const Ref<Button> cell = line == kMouseLine ? (*row)->buttonMouse() : (*row)->button();
    for (int index = 0; index < _padSelection->GetLength(line); ++index) {
        if (_padSelection->GetSelectable(line, index) == cell) {
            _padSelection->SetCursor(line, index);
            _padSelection->Select();
            return;
        }
    }
}

// A frame later, so that the press that was bound does not also press the next row.
Routine UIControlRemapping::AfterMapped(Binding mapped) {
    co_await NextFrame{};
    playersDirty[_selectedPlayer] = true;
    ControllerMap* pad = GetControllerMap(_selectedPlayer);
    if (pad || _keyMode) {
        // For an input caught on the mouse map this still passes the keyboard map, which has no
        // effect: mouse cells exist only on rows for which OnInputMapped sets nothing.
        OnInputMapped(pad ? *pad : *keyboardMap(), pad != nullptr, currentConfig, mapped);
    }
    _mapping.Set(false);
    RefleshAssignment();
    // The cursor moves after the rows are rebuilt, since the rebuild empties and refills the
    // lines. From index 20 it goes to 21 at the furthest; beyond that, or in easy control, it
    // stays.
    if (!ControlManager::IsEasyControl(0) && _padSelection->currentIndex() <= kLastStepIndex) {
        _padSelection->SetCursor(kAssignLine, _padSelection->currentIndex() + 1);
        _padSelection->Select();
    }
}

void UIControlRemapping::ResetAssignment() {
    _mapping.Set(false);
    // Only a pad's map is read back. Without a pad this just ends the wait and redraws; the key
    // page hides the button.
    if (ControllerPlayer& player = Controllers::Player(_selectedPlayer); player.hasPad()) {
        player.LoadSavedMap(ControllerType::Pad, player.padIds().front());
    }
    RefleshAssignment();
}

void UIControlRemapping::RestoreDefault() {
    _mapping.Set(false);
    ControllerPlayer& player = Controllers::Player(_selectedPlayer);
    for (const ControllerType type : {ControllerType::Pad, ControllerType::Mouse, ControllerType::Keyboard}) {
        player.LoadDefaultMaps(type);
    }
    // Marks the restored defaults as a change, so that the next Apply stores them too.
    playersDirty[_selectedPlayer] = true;
    RefleshAssignment();
}

// The mask is stored before the table is saved, so that it reaches the disk with it.
void UIControlRemapping::Apply() {
    // Starts from the stored mask, so bits for other pairings of player and pad survive.
    int saved = PlayerPrefsWrapper::GetInt(savedController);
    for (int index = 0; index < Controllers::kPlayerCount; ++index) {
        ControllerPlayer& player = Controllers::Player(index);
        // Reads the flag and clears it in one step; a second Apply without further edits saves no
        // maps.
        if (!std::exchange(playersDirty[index], false)) {
            continue;
        }
        // The bit is set only if the save succeeds, so the reset button never appears on account
        // of a failed one.
        if (player.hasPad() && player.SaveMap(ControllerType::Pad, player.padIds().front())) {
            saved |= SavedBit(index, player.padIds().front());
        }
        if (player.hasKeyboardAndMouse()) {
            player.SaveMap(ControllerType::Keyboard);
            player.SaveMap(ControllerType::Mouse);
        }
    }
    for (int index = 0; index < Controllers::kPlayerCount; ++index) {
        // Written for all players, changed or not, as the index that LoadJoystickIdIds reads back.
        PlayerPrefsWrapper::SetInt(PreferenceKey(index), _playersJoystickId[index]);
    }
    PlayerPrefsWrapper::SetInt(savedController, saved);
    PlayerPrefsWrapper::Save();

    if (PlatformSpriteManager::isExists()) {
        PlatformSpriteManager::Instance()->Reload();
    }
    _padSelection->FadeOut();
    if (_backObject) {
        _backObject->SetActive(true);
    }
    // The tables are rebuilt before the images reload, so an image that looks up a remapped button
    // finds the new one.
    CalcMappedButtons();
    for (const Ref<uGuiPlatformImage>& image : Scenes::FindAll<uGuiPlatformImage>()) {
        image->Reload();
    }
}

void UIControlRemapping::SetSensivityX() { Configure::SetMouseSensivityX(_mouseX->value()); }
void UIControlRemapping::SetSensivityY() { Configure::SetMouseSensivityY(_mouseY->value()); }

void UIControlRemapping::Back() {
    _mapping.Set(false);
    _padSelection->FadeOut();
}

// --- A row ---

void UIControlRemappingElement::ListFields(FieldList& fields) {
    fields.Add("_textAction", _textAction);
    fields.Add("_textAssign", _textAssign);
    fields.Add("_textAssignMouse", _textAssignMouse);
    fields.Add("_button", _button);
    fields.Add("_buttonMouse", _buttonMouse);
}

void UIControlRemappingElement::OnCreate() {
    _button->onClick.Subscribe(this, [this] { OnSelected(); });
    // The mouse cell is optional, and a row without one works with its main button alone.
    if (_buttonMouse) {
        _buttonMouse->onClick.Subscribe(this, [this] { OnSelectedMouse(); });
    }
}

// An empty mouse text, as the pad and player rows pass, hides the mouse cell and widens the
// assignment.
void UIControlRemappingElement::SetAssign(const std::string& label, const std::string& assign,
                                          const std::string& mouse) {
    _textAction->SetText(label);
    _textAssign->SetText(assign);
    if (_buttonMouse) {
        // The assignment takes the room of a hidden mouse column.
        const bool hasMouse = !mouse.empty();
        _buttonMouse->object().SetActive(hasMouse);
        Insets margin = _textAssign->uiRect().margin();
        // The right margin is the mouse cell's width plus the gap: a cell 120 wide gives 130, a
        // hidden one just 10. It is worked out on each call because pooled rows change between the
        // two forms.
        margin.right = hasMouse ? UiRect::Of(_buttonMouse->object()).size().x + kColumnGap : kColumnGap;
        _textAssign->uiRect().SetMargin(margin);
    }
    if (_textAssignMouse) {
        _textAssignMouse->SetText(mouse);
    }
}

void UIControlRemappingElement::SetInteractable(bool interactable) {
    if (_button) {
        _button->SetInteractable(interactable);
    }
}

}  // namespace zentrox
