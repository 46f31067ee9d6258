#pragma once

#include <array>

#include "framework/caches/frame_cache.h"
#include "framework/singletons/singleton_behaviour_dont_destroy.h"
#include "input/buttons.h"
#include "input/devices/control_manager_job.h"
#include "input/devices/mouse_stick.h"

namespace zentrox {

NAMED_ENUM(eSixAxisMode, int, None, Single, Dual);

/// The buttons and sticks of the four local players, as the fight and the menus read them. `index` is the player,
/// stick 0 is the left and 1 the right, and `right` is the arm.
///
/// Buttons are read once in each physics step while a battle runs, and once a frame elsewhere. To see every press
/// exactly once, ask in the pass that `updateOnFixedUpdate` names.
class ControlManager : public SingletonBehaviourDontDestroy<ControlManager> {
public:
    static constexpr int kPriority = -900;

    MEMBER_ENUM(DualMode, int, Scissor, Iine);

    /// The controller action that is read as each button.
    static inline std::array<int, kButtonCount> buttonsToActionId{};

    /// On the desktop, what the first player used last. The phone edition answers only `Touch` or `Pad`.
    static eControlDevice controlDevice();
    static void SetControlDevice(eControlDevice device) { _isPad = device; }
    /// On the desktop the other players are on pads, whatever the first one uses.
    static eControlDevice DeviceOf(int index);
    static bool mouseAndKeyboad() { return IsEasyControl(0); }
    static bool mouseAndKeyboadOrTouch() { return controlDevice() != eControlDevice::Pad; }
    /// The player is on keyboard and mouse.
    static bool IsEasyControl(int index);

    static eControllerType controllerType();
    /// The right face button confirms and the bottom one cancels, instead of the other way round.
    static bool o_buttonBehavior(int index);
    static DualMode dualMode() { return DualMode::Scissor; }
    /// The players who have a pad; at least one.
    static int playerCount();
    static eSixAxisMode GetSixAxisMode(int index);

    /// The unscaled time of the latest press.
    static float lastInputTime() { return _lastInputTime; }
    static float updateTime() { return FrameClock::updateTime(); }
    static int updateFrame() { return FrameClock::updateFrame(); }
    /// The mouse as the first player's arm stick.
    const MouseStick& mouseStick() const { return _mouseStick; }
    static bool updateOnFixedUpdate();

    bool GetButtonBool(int index, eBUTTONS button) const;
    bool GetButtonDown(int index, eBUTTONS button) const { return GetButtonDown(index, MaskOf(button)); }
    /// Whether any of the buttons was pressed.
    bool GetButtonDown(int index, eBUTTONS_MASK mask) const { return HasFlag(_pushInputButtonsMask.at(index), mask); }
    /// Hides a press from those who ask later in this pass.
    void ClearButtonDown(int index, eBUTTONS button) { _pushInputButtonsMask.at(index) &= ~MaskOf(button); }
    /// The d-pad. Up wins over down, and right over left.
    Vector2 GetButtonDirection(int index) const;
    bool GetDash(int index) const;

    /// Whether a menu input is held.
    bool GetGuiInput(eGUI_INPUT input, int index) const;
    /// Whether it was pressed, or is a held direction that repeats now. `CANCEL` is only pressed on the desktop.
    bool GetGuiInputDown(eGUI_INPUT input, int index);
    /// The player is typing.
    static bool isInputing();

    /// Holds for the frame.
    Vector2 GetStick(int index, int stick);
    /// How fast the stick moved when it was last asked for.
    Vector2 GetStickVelocity(int index, int stick) const;

    /// Where an arm should move: x and y from -1 to 1, and z 1 to stretch or -1 to draw back. With `center`, a stick
    /// that is not pushed all the way names a place for the arm instead of a direction.
    Vector3 GetArmInput(int index, int right, Vector3 currentPosRatio, Vector3 centerOfs, bool center);
    /// The place in the arm's reach, from 0 to 1 on each axis, for which a stick value stands.
    static Vector3 GetArmTarget(Vector3 move, int right, Vector3 centerOfs);
    /// Turns the x and y of `move` from a stick value into a move towards its place.
    static void GetArmMove(Vector3& move, int right, Vector2 stick, Vector3 currentPosRatio, Vector3 centerOfs);
    /// How a creature on its back flails: each arm's stick, with z 1 while it punches.
    void GetStruggleArmInput(int playerId, Vector3& armL, Vector3& armR, bool isPunchingL, bool isPunchingR,
                             float playerStruggleMax);
    /// The touch controls ask for a punch.
    static bool GetAccelerationPunching(int index, int right);
    static Vector3 GetAccelerationDirection(int /*index*/, int /*right*/) { return {}; }

    /// Reads the buttons; `UpdateJobAfter` publishes what was read.
    void UpdateJob();
    void UpdateJobAfter();
    /// Notes the presses and times the held directions of the first two players, after each read.
    void ChekAllInput();

    /// Hands each pad on which a button goes down to the first player without one.
    static void AssignJoysticksToPlayers();

protected:
    void Initialize() override;
    Routine OnStartRoutine() override;
    void OnStep() override;
    void OnFrame() override;

private:
    /// A menu direction that is being held.
    struct Scroll {
        float timer = 0;         ///< seconds since the hold began or last repeated; -1 in the pass of a repeat
        bool scrolling = false;  ///< this hold has repeated
    };

    struct StickState {
        Vector2 value;
        Vector2 velocity;
        int prevGetFrame = -1;
        int prevGetFrameInputed = 0;  ///< when the value last changed
    };

    static void FollowUsedDevice();
    static bool ShouldCaptureMouse();
    void JoystickConnected(int padId);
    void JoystickDisconnected(int padId);

    void CheckInput(int index);
    void UpdateContinuousInput(int index);
    bool GetContinuousInput(eGUI_INPUT input, int index);
    bool IsDecidePressed(int index) const;
    bool IsCancelPressed(int index) const;
    Vector2 ReadStick(int index, int stick) const;

    static inline eControlDevice _isPad = eControlDevice::Pad;
    static inline float _lastInputTime = 0;
    static inline FrameCache<bool> _updateOnFixedUpdate;

    ControlManagerJob _job;
    bool _scheduled = false;
    ButtonCache::Masks _prevInputButtonsMask{};  ///< held
    ButtonCache::Masks _pushInputButtonsMask{};  ///< pressed
    std::array<std::array<Scroll, 4>, kLocalPlayerCount> _scrolls{};
    std::array<std::array<StickState, 2>, kLocalPlayerCount> stickInputs{};
    MouseStick _mouseStick;
};

/// Completes the manager's button read, before any reader's turn in the same pass.
class ControlManagerAfter : public Component {
public:
    static constexpr int kPriority = ControlManager::kPriority + 1;

protected:
    void OnStep() override { CompleteRead(true); }
    void OnFrame() override { CompleteRead(false); }

private:
    static void CompleteRead(bool inStep);
};

}  // namespace zentrox
