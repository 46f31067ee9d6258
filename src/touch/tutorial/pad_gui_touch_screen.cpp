/*
 * Draws a lesson's hints over the live touch controls: lit marks for buttons, and fingers, arrows
 * and lit screen parts for moves. A routine started in OnStart waits for the battle layout and
 * takes the places of the marks from its controls. SetBlight then chooses marks by opacity, while
 * SetShakePattern plays a row of _states and places the arrows and fingers. The late frame step
 * fades fingers by what the player is doing, going by the pattern that was stored last. The easy
 * variant extends these steps and runs the base's part before its own placements, which may
 * override it.
 */
#include "touch/tutorial/pad_gui_touch_screen.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_manager.h"
#include "battle/cameras/battle_camera.h"
#include "battle/cameras/camera_manager.h"
#include "battle/tutorial/tutorial_2enemy.h"
#include "battle/tutorial/tutorial_basic.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "engine/animation/animator.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_rect.h"
#include "menus/widgets/util_ui.h"
#include "screens/battle/ui_pause.h"
#include "touch/layouts/sign_layout.h"
#include "touch/touch_helpers.h"
#include "touch/ui_touch_to_stick.h"
#include "touch/widgets/touch_directional.h"
#include "touch/widgets/touch_skill.h"

namespace zentrox {
namespace {

// Left is 0 and right is 1 in the paired arrays. The third entry of _guardButton lies outside
// loops with this bound and is handled by name.
constexpr int kSides = 2;
// Share of a looping state's cycle after which SetShakeLoopStop may freeze it: a normalizedTime of
// 3.97 lies 0.97 into its cycle and counts as the end, 3.40 does not.
constexpr float kLoopEnd = 0.95f;
constexpr float kArmRaised = 0.9f;   ///< of an arm's height, from which the raising finger goes
constexpr float kArrowReach = 0.1f;  ///< of the screen's width, by which a turning arrow points
constexpr float kArrowDrop = 200;    ///< canvas units
constexpr int kFacadeFrames = 2;     ///< that the touch controls may take to appear
constexpr int kDirectionalWallButton = 2;

bool Has(const std::vector<eBUTTONS>& buttons, eBUTTONS button) { return std::ranges::count(buttons, button) > 0; }

// An index past the end reads as false, so a row of _states may leave out trailing flags or a
// whole list.
bool Flag(const std::vector<bool>& flags, int i) { return i < std::ssize(flags) && flags[i]; }

// Works by opacity and leaves the object's active state alone, so IsShown can read the result back
// from the group. A missing group is skipped here and counts as not shown there.
void Show(const Ref<UiGroup>& group, bool shown) {
    if (group) {
        group->SetOpacity(shown ? 1 : 0);
    }
}

bool IsShown(const Ref<UiGroup>& group) { return group && group->opacity() > 0; }

void PlaceAt(const Ref<UiGroup>& group, Vector3 position) {
    if (group) {
        group->transform().SetPosition(position);
    }
}

Ref<UITouchToStickScreenVoskBase> BattleScreen() {
    return UITouchToStick::isExists() ? UITouchToStick::Instance()->voskScreen() : nullptr;
}

Ref<UITouchToStickScreenEasy1> EasyScreen() { return BattleScreen().As<UITouchToStickScreenEasy1>(); }

}  // namespace

REGISTER_COMPONENT(PadGUITouchScreen);
REGISTER_COMPONENT(PadGUITouchScreenEasy);

void PadGUITouchScreen::ShakeState::ListFields(FieldList& fields) {
    fields.Add("_states", _states);
    fields.Add("_arrow", _arrow);
    fields.Add("_halfscreen", _halfscreen);
    fields.Add("_edgescreen", _edgescreen);
}

void PadGUITouchScreen::ListFields(FieldList& fields) {
    fields.Add("_canvasGroup", _canvasGroup);
    fields.Add("_halfScreen", _halfScreen);
    fields.Add("_screenEdge", _screenEdge);
    fields.Add("_animators", _animators);
    fields.Add("_arrows", _arrows);
    fields.Add("_guardButton", _guardButton);
    fields.Add("_purgeButton", _purgeButton);
    fields.Add("_skillButton", _skillButton);
    fields.Add("_states", _states);
}

// The groups are looked up before the switching off, because SetArrowActive fades an arrow through
// _canvasArrows.
void PadGUITouchScreen::OnCreate() {
    PadGUIBase::OnCreate();
    for (int i = 0; i < kSides; ++i) {
        if (_animators[i]) {
            _images[i] = _animators[i]->GetComponentInChildren<Image>(true);
            _canvasFinger[i] = _animators[i]->GetComponentInChildren<UiGroup>(true);
        }
        if (_arrows[i]) {
            _canvasArrows[i] = _arrows[i]->GetComponent<UiGroup>();
            // The home place is that of the arrow's parent. SetShakePattern moves the parent away
            // from it, so it has to be read before the first pattern is set.
            const Ref<Transform> parent = _arrows[i]->transform().parent();
            _leftRightDefaultPos[i] =
                parent ? Vector2{parent->localPosition().x, parent->localPosition().y} : Vector2{};
        }
        SetFingerActive(i, false);
        SetArrowActive(i, false);
        if (_screenEdge[i]) {
            const Ref<UiRect> edge = _screenEdge[i]->GetComponent<UiRect>();
            if (edge) {
                // Multiplies the current width, so it must run once per edge: at a scale of 1.25 a
                // width of 100 becomes 125, and a second run would make it 156.25.
                edge->SetWidth(edge->size().x * UtilUI::Aspect16_9_WidthScale());
            }
        }
    }
}

void PadGUITouchScreen::OnStart() { StartOnBattle(Prepare()); }

RoutineHandle PadGUITouchScreen::StartOnBattle(Routine routine) {
    return BattleManager::isExists() ? BattleManager::Instance()->StartRoutine(std::move(routine))
                                     : StartRoutine(std::move(routine));
}

// PrepareBase is kept apart so that an override of this method can await the same base work and
// then add its own.
Routine PadGUITouchScreen::Prepare() { co_await StartOnBattle(PrepareBase()); }

Routine PadGUITouchScreen::PrepareBase() {
    // Ends as soon as the controls are ready. If there is still no screen after the last frame,
    // the marks keep the places they had.
    for (int frame = 0; frame < kFacadeFrames && !(UITouchToStick::isExists() && UITouchToStick::Instance()->isReady());
         ++frame) {
        co_await NextFrame{};
    }
    const Ref<UITouchToStickScreenVoskBase> screen = BattleScreen();
    if (!screen) {
        co_return;
    }
    // The wait also ends when the screen goes away, as it could not finish otherwise. That is why
    // the screen is tested again before its positions are read.
    co_await Until([screen] { return !screen || screen->isReady(); });
    if (!screen) {
        co_return;
    }
    for (int i = 0; i < kSides; ++i) {
        PlaceAt(_guardButton[i], screen->GetGuardButtonPos(i));
        PlaceAt(_purgeButton[i], screen->GetPurgeButtonPos(i));
    }
    if (const Ref<UITouchSkill> skill = screen->touchSkill()) {
        PlaceAt(_skillButton, skill->transform().position());
    }
    PlaceAt(_guardButton[2], UITouchToStick::Instance()->moveStickPos());
}

void PadGUITouchScreen::SetBlight(const std::vector<eBUTTONS>& buts, const std::string& /*anim*/,
                                  BLINK_PETTERN /*pettern*/) {
    // Sets each of these marks on each call, so a button left out of the list goes dark. The walk
    // control's marker is not touched, as SetShakePattern drives it.
    Show(_guardButton[0], Has(buts, eBUTTONS::LB));
    Show(_guardButton[1], Has(buts, eBUTTONS::RB));
    Show(_purgeButton[0], Has(buts, eBUTTONS::FaceLeft));
    Show(_purgeButton[1], Has(buts, eBUTTONS::FaceRight));
    Show(_skillButton, Has(buts, eBUTTONS::Back));
    if (!buts.empty()) {
        object().SetActive(true);
    }
}

void PadGUITouchScreen::SetBlight(eBUTTONS but, const std::string& anim, BLINK_PETTERN pettern) {
    // Goes through the virtual list version, so a derived picture's extra marks are updated too.
    SetBlight(std::vector{but}, anim, pettern);
}

// Reads the opacity that SetBlight wrote, whether or not the picture itself is active or faded by
// a pause. Buttons without a case give false.
bool PadGUITouchScreen::IsHighlightShown(eBUTTONS but) const {
    switch (but) {
        case eBUTTONS::LB:
            return IsShown(_guardButton[0]);
        case eBUTTONS::RB:
            return IsShown(_guardButton[1]);
        case eBUTTONS::FaceLeft:
            return IsShown(_purgeButton[0]);
        case eBUTTONS::FaceRight:
            return IsShown(_purgeButton[1]);
        case eBUTTONS::Back:
            return IsShown(_skillButton);
        default:
            return false;
    }
}

void PadGUITouchScreen::SetShakePattern(SHAKE_PETTERN pattern) {
    _shakePettern = pattern;
    const int index = ToInt(pattern);
    // A pattern with no row in _states leaves the fingers, halves and edges as the last one set
    // them, but the placing below still runs.
    if (index >= 0 && index < std::ssize(_states)) {
        PlayShakeState(_states[index]);
    }
    Show(_guardButton[2], pattern == SHAKE_PETTERN::LEFT_STICK);

    const float width = static_cast<float>(Screen::width());
    const auto turnArrow = [&](int i) {
        if (_arrows[i]) {
            _arrows[i]->transform().SetLocalRotation(Quaternion::Euler({0, 0, -90}));
        }
    };
    // A turn uses the arrow of one side, moved by a tenth of the screen's width, such as 240 for
    // 2400. STICK_OPEN turns both arrows and leaves their local positions alone.
    if (pattern == SHAKE_PETTERN::RIGHT_STICK_L || pattern == SHAKE_PETTERN::RIGHT_STICK_R) {
        const int i = pattern == SHAKE_PETTERN::RIGHT_STICK_L ? 0 : 1;
        if (_arrows[i]) {
            _arrows[i]->transform().SetLocalPosition({kArrowReach * width, 0, 0});
        }
        turnArrow(i);
    } else if (pattern == SHAKE_PETTERN::STICK_OPEN) {
        turnArrow(0);
        turnArrow(1);
    } else {
        for (const Ref<UiRect>& arrow : _arrows) {
            if (arrow) {
                arrow->transform().SetLocalPosition({});
            }
        }
        if (pattern == SHAKE_PETTERN::LEFT_STICK || pattern == SHAKE_PETTERN::DASH ||
            pattern == SHAKE_PETTERN::WALL_RUN) {
            if (UITouchToStick::isExists()) {
                SetFingerPos(0, UITouchToStick::Instance()->moveStickPos());
            }
            // Leaves before the loop that puts the arrows' parents back home. Where an arrow and
            // its finger hang from the same parent, that loop would undo the place just given to
            // finger 0.
            return;
        }
    }

    for (int i = 0; i < kSides; ++i) {
        const Ref<Transform> parent = _arrows[i] ? _arrows[i]->transform().parent() : nullptr;
        if (!parent) {
            continue;
        }
        // Starts from the stored home and not from the present place, so repeated calls do not add
        // up.
        Vector3 position{_leftRightDefaultPos[i].x, _leftRightDefaultPos[i].y, parent->localPosition().z};
        const bool outwards =
            (i == 0 && pattern == SHAKE_PETTERN::RIGHT_STICK_L) || (i == 1 && pattern == SHAKE_PETTERN::RIGHT_STICK_R);
        if (outwards && Screen::height() > 0) {
            // Half of what the screen's width, in canvas units, has over the default. With a
            // default of 1920 by 1080, a 2400 by 1080 screen gives (2400 - 1920) * 0.5 = 240, so a
            // home at x = -600 moves to -840. A screen of the default shape gives 0, and a
            // narrower one a negative value that moves the parent inwards.
            const float beyond = (width * UtilUI::defaultResolution.y / static_cast<float>(Screen::height()) -
                                  UtilUI::defaultResolution.x) *
                                 0.5f;
            position.x += (position.x < 0 ? -1.0f : 1.0f) * beyond;
            position.y -= kArrowDrop;
        }
        parent->SetLocalPosition(position);
    }
}

void PadGUITouchScreen::PlayShakeState(const ShakeState& state) {
    for (int i = 0; i < kSides; ++i) {
        const bool shown = i < std::ssize(state._states) && !state._states[i].empty();
        SetFingerActive(i, shown);
        if (shown && _animators[i]) {
            _animators[i]->Play(state._states[i], 0);
            // Clears what an earlier move may have left: a speed of 0 from SetShakeLoopStop, and
            // below it an opacity of 0 from the late frame step.
            _animators[i]->SetSpeed(1);
            if (_images[i]) {
                _images[i]->SetEnabled(true);
            }
            SetFingerVisible(i, true);
        }
        SetArrowActive(i, Flag(state._arrow, i));
        SetHalfScreenActive(i, Flag(state._halfscreen, i));
        SetEdgeScreenActive(i, Flag(state._edgescreen, i));
    }
}

// Freezes a finger only if the call falls in the last twentieth of a looping cycle; at other times
// it sets the speed to 1. To hold a finger, the call has to be repeated until it catches that
// stretch.
void PadGUITouchScreen::SetShakeLoopStop(bool stop) {
    for (const Ref<Animator>& animator : _animators) {
        if (!animator) {
            continue;
        }
        const float time = animator->normalizedTime();
        animator->SetSpeed(stop && animator->stateLoops() && time - std::floor(time) > kLoopEnd ? 0 : 1);
    }
}

void PadGUITouchScreen::SetFingerActive(int i, bool on) {
    if (_animators[i]) {
        _animators[i]->object().SetActive(on);
    }
}

// Sets the opacity along with the object, because SetFingerVisible can fade an arrow whose object
// stays active.
void PadGUITouchScreen::SetArrowActive(int i, bool on) {
    if (_arrows[i]) {
        _arrows[i]->object().SetActive(on);
    }
    Show(_canvasArrows[i], on);
}

void PadGUITouchScreen::SetHalfScreenActive(int i, bool on) {
    if (_halfScreen[i]) {
        _halfScreen[i]->object().SetActive(on);
    }
}

void PadGUITouchScreen::SetEdgeScreenActive(int i, bool on) {
    if (_screenEdge[i]) {
        _screenEdge[i]->object().SetActive(on);
    }
}

// Moves the parent, so any motion that a state gives the finger's own transform stays relative to
// the new place.
void PadGUITouchScreen::SetFingerPos(int i, Vector3 position) {
    if (_animators[i]) {
        if (const Ref<Transform> parent = _animators[i]->transform().parent()) {
            parent->SetPosition(position);
        }
    }
}

// Showing the finger again does not bring its arrow back; that takes SetArrowActive.
void PadGUITouchScreen::SetFingerVisible(int i, bool visible) {
    Show(_canvasFinger[i], visible);
    if (!visible) {
        Show(_canvasArrows[i], false);
    }
}

bool PadGUITouchScreen::IsFingerShown(int i) const { return _animators[i] && _animators[i]->object().activeSelf(); }

bool PadGUITouchScreen::IsFingerVisible(int i) const { return IsFingerShown(i) && IsShown(_canvasFinger[i]); }

void PadGUITouchScreen::OnFrame() {
    const bool paused = UIPause::IsPaused();
    // Writes only when a pause begins or ends, and leaves the group's opacity alone in between.
    if (paused != _paused) {
        _paused = paused;
        Show(_canvasGroup, !paused);
    }
}

// Checks anew in each frame, so a finger returns once its condition turns back. Only opacity
// changes here, so a side that the pattern switched off stays out of sight.
void PadGUITouchScreen::OnLateFrame() {
    for (int i = 0; i < kSides; ++i) {
        switch (_shakePettern) {
            case SHAKE_PETTERN::STICK_UP:
                if (const Ref<CreatureBody> player = TouchPlayer()) {
                    // A ratio of 0.85 still shows the finger, and 0.9 hides it. Without a player
                    // both fingers stay as they are.
                    SetFingerVisible(i, player->armController()->GetArmRatio(i).y < kArmRaised);
                }
                break;
            case SHAKE_PETTERN::SHAKE_PUNCH:
                SetFingerVisible(i, !TutorialBasic::GetPunchingTut(i));
                break;
            case SHAKE_PETTERN::SCISSOR_STAY:
                // The sense is opposite to the punch above: here the finger shows while the test
                // holds for its side, there it hides.
                SetFingerVisible(i, TutorialBasic::IsCastHit(i));
                break;
            default:
                break;
        }
    }
}

void PadGUITouchScreenEasy::ListFields(FieldList& fields) {
    PadGUITouchScreen::ListFields(fields);
    fields.Add("_streachButton", _streachButton);
    fields.Add("_gunButton", _gunButton);
    fields.Add("_targetButton", _targetButton);
}

Routine PadGUITouchScreenEasy::Prepare() {
    co_await StartOnBattle(PrepareBase());
    // PrepareBase hands no screen back and may have ended without one, so the screen is looked up
    // and waited for again.
    const Ref<UITouchToStickScreenVoskBase> screen = BattleScreen();
    if (!screen) {
        co_return;
    }
    co_await Until([screen] { return !screen || screen->isReady(); });
    for (int i = 0; screen && i < kSides; ++i) {
        PlaceAt(_streachButton[i], screen->GetStreachButtonPos(i));
    }
}

void PadGUITouchScreenEasy::SetBlight(const std::vector<eBUTTONS>& buts, const std::string& anim,
                                      BLINK_PETTERN pettern) {
    const Ref<UITouchToStickScreenVoskBase> screen = BattleScreen();
    if (screen) {
        screen->SetBlight(buts);
    }
    PadGUITouchScreen::SetBlight(buts, anim, pettern);
    Show(_streachButton[0], Has(buts, eBUTTONS::LT));
    Show(_streachButton[1], Has(buts, eBUTTONS::RT));
    const bool gun = Has(buts, eBUTTONS::RSL);
    Show(_gunButton, gun);
    if (gun && screen) {
        // Placed at each highlight and not once in Prepare, so the mark takes the place that the
        // control has at that moment.
        PlaceAt(_gunButton, screen->GetGadgetButtonPos(0));
    }
    const bool target = Has(buts, eBUTTONS::RStick);
    if (_targetButton) {
        // This mark is switched as an object too, and PointAtOtherEnemy reads activeSelf to learn
        // whether it is in use.
        _targetButton->SetActive(target);
        Show(_targetButton->GetComponent<UiGroup>(), target);
        if (target && screen) {
            _targetButton->transform().SetPosition(screen->GetTargetButtonPos(0));
        }
    }
}

void PadGUITouchScreenEasy::SetShakePattern(SHAKE_PETTERN pattern) {
    // The base has to go first: it places finger 0 for a wall run and moves the arrows' parents
    // for the flicks, and the places given below must come after that.
    PadGUITouchScreen::SetShakePattern(pattern);
    const Ref<UITouchToStickScreenEasy1> easy = EasyScreen();
    if (!easy) {
        return;
    }
    if (pattern == SHAKE_PETTERN::WALL_RUN && easy->touchDirectional()) {
        // On the button's top, so that the finger lies over the button and not below the screen's edge.
        SetFingerPos(1, easy->touchDirectional()->GetButtonTop(kDirectionalWallButton));
    } else if (pattern == SHAKE_PETTERN::FLICK_OUT_L) {
        SetFingerPos(0, easy->GetGuardButtonPos(0));
    } else if (pattern == SHAKE_PETTERN::FLICK_OUT_R) {
        SetFingerPos(1, easy->GetGuardButtonPos(1));
    }
}

void PadGUITouchScreenEasy::OnLateFrame() {
    PadGUITouchScreen::OnLateFrame();
    if (!UITouchToStick::isExists()) {
        return;
    }
    const UITouchToStick& touch = *UITouchToStick::Instance();
    const bool isFlickToDo = _shakePettern == SHAKE_PETTERN::FLICK_DOWN || _shakePettern == SHAKE_PETTERN::STREACH;
    for (int i = 0; isFlickToDo && i < kSides; ++i) {
        // An arm that has done its flick needs no finger, and its half goes dark, so that the other one stands out.
        const bool isDone = _shakePettern == SHAKE_PETTERN::FLICK_DOWN ? touch.GetGuard(i) : touch.GetArmStreaching(i);
        SetFingerVisible(i, !isDone);
        const int row = ToInt(_shakePettern);
        // Read from the pattern's own row, so only a half that the move lit can come back. With
        // both halves listed and the left arm done, the left goes dark and the right stays lit;
        // once the left arm lets go, its half lights again.
        SetHalfScreenActive(i, !isDone && row < std::ssize(_states) && Flag(_states[row]._halfscreen, i));
    }
    if (_shakePettern == SHAKE_PETTERN::RIGHT_STICK_L || _shakePettern == SHAKE_PETTERN::RIGHT_STICK_R) {
        PointAtOtherEnemy();
    }
}

// In the two-enemy lesson the turning fingers go where the other enemy is, kept on the screen's edge when it is not
// in view.
void PadGUITouchScreenEasy::PointAtOtherEnemy() {
    // The cast gives null in other lessons, where the fingers keep the places from
    // SetShakePattern.
    if (!Tutorial::isExists() || !Tutorial::Instance().As<Tutorial2Enemy>() || !CameraManager::isExists()) {
        return;
    }
    const Ref<CreatureBody> other = Tutorial2Enemy::GetAnotherTarget();
    const Ref<IBattleCamera> camera = CameraManager::Instance()->GetCamera(0);
    const Ref<Canvas> canvas = GetComponentInParent<Canvas>();
    if (!other || !camera || !canvas) {
        return;
    }
    Vector3 place;
    // Goes from the world through the camera's viewport to the canvas's local space. The next step
    // turns that back into a world position, which SetFingerPos passes on to SetPosition.
    UtilUI::CalcLocalPos(camera->WorldToViewportPoint(other->centerPos()), *canvas, true, place);
    const Vector3 onScreen = canvas->transform().PointToWorld(place);
    for (int i = 0; i < kSides; ++i) {
        SetFingerPos(i, onScreen);
    }
    // The gestures have no portraits to ring: the ring goes round the enemy itself.
    if (_targetButton && _targetButton->activeSelf()) {
        _targetButton->transform().SetPosition(onScreen);
    }
}

}  // namespace zentrox
