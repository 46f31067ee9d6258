#pragma once

#include <functional>
#include <span>
#include <string>

#include "engine/core/math/quaternion.h"
#include "framework/singletons/singleton_behaviour.h"
#include "input/buttons.h"

namespace zentrox {

class Animator;
class Canvas;
class CreatureBody;
class CreatureSpawnerTutorialWithTeacher;
class IPadGUI;
class Image;
class InputPlayer;
class RigidBody;
class Text;

// Both are defined with the controller pictures.
enum class BLINK_PETTERN : int32_t;
enum class SHAKE_PETTERN : int32_t;

/// The ways of moving that a lesson may forbid. `AUTO` is walking that latches from a held direction, and walking
/// with the touch controls.
FLAGS_ENUM(ePROHIBIT_WALK, int, NONE = 0, AUTO = 1, DASH = 2, ROT = 4, SIXAXIS = 8, ALL = -1);

/// A lesson of the tutorial. Each lesson level of the ring holds one in its scene, a subclass that overrides
/// `TutorialExec`. Once the battle is there the lesson holds the player's creature in place, loads the controller
/// picture, and runs its steps: texts, lit buttons, restricted input, waits for the player to read or to act. In the
/// end `OnFinish` goes on to the next lesson, to the first beach level, or back to the selector.
///
/// The class-wide queries are safe without a lesson, and then answer false.
class Tutorial : public SingletonBehaviour<Tutorial> {
public:
    /// Which parts of a held body stay put.
    MEMBER_FLAGS_ENUM(FreezeMode, int, None = 0, PosX = 1, PosZ = 2, RotForward = 4, RotBackward = 8, Vertical = 16,
                      PosAll = 3, RotAll = 12, All = 15);
    /// What an animated controller picture shows.
    MEMBER_FLAGS_ENUM(PadModelDisplayMode, int, None = 0, Model = 1, Man = 2);

    /// Ends a `DecideWait` early when it answers true.
    using Decide = std::function<bool()>;

    /// Holds a rigid body where it was, by accelerations that do not depend on its mass. Its lesson calls `Update`
    /// in each physics step.
    class FreezeModule {
    public:
        /// Holds all of `Freeze`'s axes when `on`, else none; either way the body's present pose becomes the held one.
        /// Holding raises the body's drag to 10, and releasing gives it the battle's drag back.
        void Freeze(Ref<RigidBody> target, bool on);
        /// Moves the held position only.
        void SetPos(Vector3 position) { _freezePosition = position; }
        void SetFreezeMode(FreezeMode mode) { freeze = mode; }
        void AddFreezeMode(FreezeMode mode) { freeze = freeze | mode; }
        bool isFreezeAny() const { return freeze != FreezeMode::None; }
        /// x and z are pulled to the held position when held. `Vertical` pulls the body down to the held height,
        /// never up, and only with a position axis. The rotation is pulled back with `RotAll`; with one of
        /// `RotForward` and `RotBackward` only a pitch in that direction is.
        void Update();

        Vector3 freezePosition() const { return _freezePosition; }
        Quaternion freezeRotation() const { return _freezeRotation; }
        void SetFreezeRotation(Quaternion rotation) { _freezeRotation = rotation; }
        Ref<RigidBody> target() const { return _target; }

        FreezeMode freeze = FreezeMode::None;

    private:
        Ref<RigidBody> _target;
        Vector3 _freezePosition;
        Quaternion _freezeRotation;
    };

    /// The longest a text is read for, and how long the lesson waits before it says that a step can be skipped.
    static constexpr float MESSAGE_WAIT_TIME = 3.0f;
    static constexpr float SKIP_SHOW_TIME = 6.0f;

    /// A lesson is running: there is one, its routine is set and `isTutorialExec` holds.
    static bool tutorialExec();
    static bool IsScissorTut();
    static bool IsPunchingTut();
    static bool IsProhibitedEquip();
    /// True when every one of these ways is forbidden.
    static bool HasProhibitWalk(ePROHIBIT_WALK ways);
    static ePROHIBIT_WALK prohibitWalking() { return _prohibitWalking; }
    static void SetProhibitWalking(ePROHIBIT_WALK ways) { _prohibitWalking = ways; }
    /// A wait shows the decide sign. The player's drop buttons are ignored meanwhile.
    static bool decideWait() { return _decideWait; }
    static void SetDecideWait(bool waiting) { _decideWait = waiting; }
    /// The teacher may walk while a lesson runs.
    static bool tutorialAllowMove() { return _tutorialAllowMove; }
    static void SetTutorialAllowMove(bool allow) { _tutorialAllowMove = allow; }

    /// The scene that the lesson loads beside its own; empty for none.
    virtual std::string levelName() const { return _levelName; }
    virtual bool scissorTut() const { return false; }
    virtual bool punchingTut() const { return false; }
    /// The pause menu offers to skip the lesson.
    virtual bool isSkippable() const { return false; }
    /// The component is active and enabled.
    virtual bool isTutorialExec() const { return isActiveAndEnabled(); }
    virtual bool isProhibitedEquip() const { return false; }
    /// The pause menu's skip.
    virtual void TutSkip() {}
    /// Lets the lesson replace the input of arm `right` (0 left, 1 right) from the arm's position ratio.
    virtual void ArmInput(Vector3& /*input*/, int /*right*/, Vector3 /*currentPos*/) {}

    /// The player's input calls these with each frame's walk input and each automatic walk step, and the claw with
    /// the first step of a hold. They count down counters for the lessons.
    void WalkInput(Vector3 input);
    void WalkInputAuto();
    void ScissorSuccess();
    void RotInputAuto();
    void ScissorInput();

    /// The player's creature is held in place.
    bool isFreezed() const { return freezeMine.isFreezeAny(); }
    Ref<Text> text() const { return _3dtext; }
    Ref<IPadGUI> padGui() const { return _padGui; }
    bool arrowVisible() const { return _arrowVisible; }

    /// Shown while a wait takes the decide input, and the hint that the back input skips the step. The touch
    /// controls take a touch on either for that input.
    Ref<Image> _decideIcon;
    Ref<SceneObject> _skipMsg;

protected:
    void ListFields(FieldList& fields) override;
    void Initialize() override;
    /// Loads the stage, then starts `TutorialExec`.
    Routine OnStartRoutine() override;
    void OnStep() override;
    void OnFrame() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Waits for the battle, holds the player's creature, forbids all walking, loads the picture and hides it. Every
    /// lesson runs it first.
    virtual Routine TutPrepare();
    /// Waits for the battle's main player, and takes it for the lesson's own.
    Routine AwaitMyPlayer();
    /// The lesson's steps.
    virtual Routine TutorialExec();

    /// Shows a text: at the box's own place for `position` 0, at the top for more. An empty text hides the box. The
    /// skip hint is hidden and its timer restarted.
    void SetText(const std::string& text, int position = 0);
    /// The tick, with its sound.
    void Check();
    void ClearCheck();
    static std::string GetButtonString(eBUTTONS button);
    /// Keyboard or mouse in use.
    static bool easyCtrl();
    /// Lights buttons on the picture, each after the player's own remapping. An empty set clears every light and
    /// leaves the picture as shown or hidden as it was; any other shows it.
    void SetButtonBlight(eBUTTONS button, BLINK_PETTERN pattern);
    void SetButtonBlight(std::span<const eBUTTONS> buttons, BLINK_PETTERN pattern);
    void ClearButtonBlight();
    void HidePadGui();
    void SetPadVisible(bool visible);
    /// Only for a picture that moves; `NONE` stops the hint.
    void SetShakePettern(SHAKE_PETTERN pattern);
    void SetShakeLoopStop(bool stop);
    void SetModelDisplayMode(PadModelDisplayMode mode);
    void ClearPadTime();
    void SetPadShoulderVisible(bool visible);
    bool useMotionController() const;
    void FreezeMyPosition(bool on);
    /// Once a frame while a lesson waits: true when the player skips the step with the back input. After
    /// `SKIP_SHOW_TIME` of asking without a new text, the skip hint shows.
    bool skipInput();

    /// Gives the player up to `MESSAGE_WAIT_TIME` to read; decide ends it after half a second, back at once.
    Routine ReadWait();
    /// Waits `seconds`, then shows the decide sign until decide is pressed or `decide` answers true.
    Routine DecideWait(float seconds, Decide decide = {});
    Routine WaitForSec();
    /// Clears the text 3 s later.
    Routine FadeWait();
    Routine LoadStage();
    /// The touch controls' picture while they are on, else the pad's.
    Routine LoadPadGui();
    /// The lesson level is over: records the clear on the ring and goes on.
    void OnFinish();

    Ref<Canvas> _canvas;
    std::string _levelName = "stage_ring";
    Ref<Text> _3dtext;
    RoutineHandle _tutorial;
    /// The lesson routine was started and not yet finished; a stopped routine still counts.
    bool _tutorialSet = false;
    Ref<CreatureSpawnerTutorialWithTeacher> _spawner;
    Ref<Animator> _textBg;
    Ref<CreatureBody> _myBody;
    Ref<InputPlayer> inputPlayer;
    Ref<SceneObject> _checkSign;
    FreezeModule freezeMine;
    std::vector<Ref<SceneObject>> _damageUIHighRights;
    Ref<Transform> _padParent;
    Ref<IPadGUI> _padGui;
    Ref<RigidBody> _my;
    float skipWaitTime = 0;

    /// Counters that the input hooks count down.
    int walkWait = 0;
    int walkAutoWait = 0;
    int rotAutoWait = 0;
    int scissorWait = 0;

private:
    void OnKnockOut();

    bool _arrowVisible = false;

    static inline bool _decideWait = false;
    static inline bool _tutorialAllowMove = false;
    static inline ePROHIBIT_WALK _prohibitWalking = ePROHIBIT_WALK::NONE;
};

}  // namespace zentrox
