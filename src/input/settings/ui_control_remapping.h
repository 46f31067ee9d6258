#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/event.h"
#include "engine/input/controllers/controllers.h"
#include "engine/input/controllers/input_mapper.h"
#include "engine/scene/component.h"
#include "framework/pools/object_array.h"
#include "input/buttons.h"

namespace zentrox {

class Button;
class PadGUI;
class PadGUIkeyboard;
class Slider;
class Text;
class UIControlRemappingElement;
class uGuiPadSelection;

/// The screen on which players bind their pads' buttons and sticks, and the first player's keys and mouse, to the
/// game's actions. A change works at once, and is kept on disk when it is applied and when the screen closes.
/// Its tables tell the rest of the game which pad button now stands for which, for the button pictures.
class UIControlRemapping : public Component {
public:
    /// What a row binds. The stick rows bind the axis action and keep the digital stick actions in step.
    MEMBER_ENUM(eKeyConfigElements, int, KEY_LEFT_STICK_UP, KEY_LEFT_STICK_RIGHT, KEY_LEFT_STICK_DOWN,
                KEY_LEFT_STICK_LEFT, KEY_RIGHT_STICK_UP, KEY_RIGHT_STICK_RIGHT, KEY_LEFT_SHUOLDER, KEY_LEFT_TRIGGER,
                KEY_RIGHT_SHUOLDER, KEY_RIGHT_TRIGGER, KEY_RIGHT_Y, KEY_RIGHT_B, KEY_RIGHT_A, KEY_RIGHT_X, KEY_DIR_UP,
                KEY_DIR_RIGHT, KEY_DIR_DOWN, KEY_DIR_LEFT, KEY_LSTICK_PUSH, KEY_RSTICK_PUSH, KEY_START, KEY_BACK, NUM);
    static constexpr int kElementCount = static_cast<int>(eKeyConfigElements::NUM);

    /// By element: the action that it binds, and the game button that it is.
    static const std::array<std::string_view, kElementCount> actionNames;
    static const std::array<eBUTTONS, kElementCount> buttons;
    /// The pad elements whose pictures stand for a game button, by the names that pads give them.
    static const std::map<std::string, eBUTTONS, std::less<>> IdentifierNameToButton;

    static constexpr std::string_view savedController = "SavedController";
    static constexpr std::string_view joystickId = "JoystickId";

    static bool isActive() { return _activeCount > 0; }
    /// Works out which button of each player's pad now stands for which, for the button pictures.
    static void CalcMappedButtons();
    /// The button whose picture stands for this one now.
    static eBUTTONS RemapButton(eBUTTONS button, int player);

    /// The map of the player's first pad, or null.
    static ControllerMap* GetControllerMap(int pl_id);
    /// The first player's.
    static ControllerMap* keyboardMap();
    static ControllerMap* mouseMap();
    static Gamepad* GetJoystick(const ControllerPlayer& player) { return player.firstPad(); }
    /// Gives the player exactly the pad at that index among the connected ones, taken from whoever had it, and the
    /// keyboard and mouse to the first player. Nothing for a player or pad that does not exist.
    static void SetPlayerJoystickId(int player, int next);
    /// Gives each player the pad stored for them, unless an earlier player took it.
    static void LoadJoystickIdIds();

    /// Binds what the mapper bound to a row's action to the actions that go with it: a whole stick axis, inverted
    /// when it was pushed the other way, and the digital stick and direction-pad actions. `map` is a pad's when
    /// `isPadMap`, and otherwise the first player's keyboard.
    static void OnInputMapped(ControllerMap& map, bool isPadMap, eKeyConfigElements element, const Binding& mapped);
    /// Replaces every binding of an action by one whole axis.
    static void SetMapAxis(ControllerMap& map, int action, int element, bool invert);
    /// Puts the element on the action in place of the action's first binding with that contribution, or adds it.
    static void SetMap(ControllerMap& map, int action, const Binding& mapped, AxisRange range, Pole contribution);

    /// The bound elements' names, as a row shows them: "None" for nothing.
    static std::string DescribePad(const ControllerMap& map, eKeyConfigElements element);
    static std::string DescribeKey(const ControllerMap& map, eKeyConfigElements element);

    /// These are bound to the screen's controls.
    void OnSelectedPlayer(int player);
    void OnSelected(eKeyConfigElements element);
    void OnSelectedKey(eKeyConfigElements element, bool mouse);
    void Apply();
    void ResetAssignment();
    void RestoreDefault();
    void SetSensivityX();
    void SetSensivityY();
    void Back();

    int selectedPlayer() const { return _selectedPlayer; }
    bool isMapping() const { return _mapping.value(); }

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    Routine Fill();
    Routine AfterMapped(Binding mapped);
    Routine CursorOnKey(eKeyConfigElements element, int line);
    /// On the row of that element, in the pad or key column or in the mouse column.
    void PutCursorOn(eKeyConfigElements element, int line);
    void OnMapping(bool mapping);
    void ReadPadChoices();
    void OnPadsChanged();
    void ShowPicture(bool lit);
    void RefleshPads();
    void RefleshAssignment();
    void ShowPadRows(const ControllerMap& map);
    void ShowKeyRows();
    bool StartListening(ControllerMap& map, eKeyConfigElements element, Pole pole, AxisRange range);

    Ref<UIControlRemappingElement> _mappingelement;
    Ref<UIControlRemappingElement> _playerElement;
    Ref<uGuiPadSelection> _padSelection;
    Ref<Button> _applyButton;
    Ref<Button> _resetButton;
    Ref<Button> _defaultButton;
    Ref<SceneObject> _pleaseInputSign;
    Ref<Text> _pleaseInputText;        ///< what to press, for the pad, the keys or the mouse
    Ref<Text> _keepsText;              ///< the seconds until nothing pressed keeps the binding
    Ref<PadGUI> _padGui;               ///< the pad, whose button of the row being bound blinks
    Ref<PadGUIkeyboard> _keyboardGui;  ///< in its place for the keys, where the keys bound to the row blink
    Ref<SceneObject> _keyboardOrMouseObj;
    Ref<Slider> _mouseX;
    Ref<Slider> _mouseY;
    Ref<SceneObject> _backObject;
    Ref<SceneObject> _noPadSign;  ///< in place of the rows, for a player with nothing to bind

    eKeyConfigElements currentConfig = eKeyConfigElements::KEY_LEFT_STICK_UP;
    std::string_view _askedFor;  ///< the text key of what the sign asks for
    Observable<bool> _mapping{false};
    InputMapper inputMapper;
    ObjectArray<UIControlRemappingElement> mappingElementArray;
    ObjectArray<UIControlRemappingElement> playerElementArray;
    std::array<bool, Controllers::kPlayerCount> playersDirty{};
    int _selectedPlayer = 0;
    std::array<int, Controllers::kPlayerCount> _playersJoystickId{};
    bool _keyMode = false;

    static inline int _activeCount = 0;
    /// By player: a game button, to the one whose picture shows the element now bound to it.
    static inline std::vector<std::map<eBUTTONS, eBUTTONS>> mappedButtons;
};

/// A row of the remapping screen: a label, what is bound, and for the keyboard what the mouse binds.
class UIControlRemappingElement : public Component {
public:
    /// An empty mouse text hides the mouse column.
    void SetAssign(const std::string& label, const std::string& assign, const std::string& mouse = "");
    void SetInteractable(bool interactable);
    Ref<Button> button() const { return _button; }
    Ref<Button> buttonMouse() const { return _buttonMouse; }

    void OnSelected() { Raise(false); }
    void OnSelectedMouse() { Raise(true); }

    /// True for the mouse column.
    std::function<void(bool)> onSelected;
    UIControlRemapping::eKeyConfigElements _element{};

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnEnable() override { SetInteractable(true); }

private:
    void Raise(bool mouse) const {
        if (onSelected) {
            onSelected(mouse);
        }
    }

    Ref<Text> _textAction;
    Ref<Text> _textAssign;
    Ref<Text> _textAssignMouse;
    Ref<Button> _button;
    Ref<Button> _buttonMouse;
};

/// Starts listening for a key or a mouse button.
struct RemappingUitl {
    /// Replaces the action's first binding, or for a left-stick row the first that pushes that way. Answers whether
    /// listening began.
    static bool MouseOrKeyboardDialog(InputMapper& mapper, ControllerMap& map, int action,
                                      UIControlRemapping::eKeyConfigElements currentConfig, Pole pole,
                                      AxisRange actionRange);
};

}  // namespace zentrox
