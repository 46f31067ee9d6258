/*
 * Plays touch battles on the default sign layout and checks the whole path from a finger to the
 * creature: the layout turns touches into sticks, signs, walk orders and skills, the controls
 * report them, and the fighter acts on them over the following frames. Tests therefore tap or drag
 * first, then run frames or wait for a condition before they look at the body. A second group
 * measures rectangles on screens of several widths, to show that clock, caption and enemy markers
 * keep clear of each other and of the controls. The last tests cover touch on the desktop edition,
 * the scaling of touch areas and two small button widgets without a battle.
 */
#include <set>

#include "battle/battle_manager.h"
#include "battle/levels/level_dictionary.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/body/hyper_mode.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_rect.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/configure.h"
#include "framework/settings/vosk_game_system.h"
#include "gadgets/gadget.h"
#include "input/ai/vosk_ai.h"
#include "input/control_manager.h"
#include "input/input_base.h"
#include "screens/battle/hud/ui_damage_others.h"
#include "screens/battle/hud/ui_pickup.h"
#include "screens/battle/ui_pause.h"
#include "screens/battle/ui_player_hud.h"
#include "screens/battle/ui_time_count.h"
#include "screens/tips/ui_campaign_desc.h"
#include "tests/touch/touch_fixture.h"
#include "touch/screen_area.h"
#include "touch/widgets/touch_buttons.h"
#include "touch/widgets/touch_directional.h"
#include "touch/widgets/touch_enemy_sel.h"
#include "touch/widgets/touch_skill.h"

namespace zentrox {
namespace {

using SignLayoutTest = TouchBattleTest;
using WalkState = UITouchDirectional::State;

TEST_F(SignLayoutTest, ATapPunchesOnlyIfItIsShorterThanAFifthOfASecond) {
    Begin({});
    // The tap is given in whole frames. At 60 frames a second, 0.19 seconds round to 11 frames and
    // still punch, while 0.2 seconds are 12 and do not.
    for (const auto& [seconds, punches] : {std::pair{0.19f, true}, {0.2f, false}}) {
        Tap(kRightHalf, RoundToInt(seconds * Time::kFramesPerSecond));
        EXPECT_EQ(RunUntil([] { return fighter(0).armController()->IsPunchingState(1); }, 2), punches) << seconds;
        EXPECT_FALSE(fighter(0).armController()->IsPunchingState(0));
        // The arm has to be back at rest, or the punch of this round would be counted in the next.
        RunSeconds(2);
    }
}

TEST_F(SignLayoutTest, ADragOf192PixelsIsAFullStickForTheFirstPlayerOnly) {
    Begin({});
    const float rest = fighter(0).armController()->GetArmRatio(0).y;
    Press(0, kLeftHalf);
    // The push is the distance divided by 192: 96 pixels give 0.5, 192 give 1, and 400 are held at
    // 1.
    for (const auto& [pixels, push] : {std::pair{96.0f, 0.5f}, {192.0f, 1.0f}, {400.0f, 1.0f}}) {
        Move(0, kLeftHalf + Vector2{0, pixels});
        EXPECT_FLOAT_EQ(controls().GetStick(0).y, push);
    }

    // The stick is read at once, but the arm needs time to follow it.
    RunSeconds(1);
    EXPECT_GT(fighter(0).armController()->GetArmRatio(0).y, rest + 0.25f);
    EXPECT_NEAR(fighter(0).armController()->GetArmRatio(1).y, rest, 0.1f);
    EXPECT_EQ(ControlManager::Instance()->GetStick(1, 0), Vector2::zero);
    // No resting height was noted for the second player, so its two arms are compared with each
    // other: a stick that leaked over would raise the left one alone.
    EXPECT_NEAR(fighter(1).armController()->GetArmRatio(0).y, fighter(1).armController()->GetArmRatio(1).y, 0.1f);
}

TEST_F(SignLayoutTest, ThreeFingersKeepTheirRolesAndCancellingLeavesNothingHeld) {
    Begin({});
    const std::array roles{eTouchType::Left, eTouchType::Right, eTouchType::Center};
    Press(0, kLeftHalf);
    Press(1, kRightHalf);
    Press(2, WalkButton(eDirection::NONE));

    // Each wanders into another's place.
    const std::array ends{Vector2{1500, 600}, WalkButton(eDirection::UP), kLeftHalf};
    for (int finger = 0; finger < 3; ++finger) {
        Move(finger, ends[finger]);
    }
    RunSeconds(0.5f);
    // A finger keeps the role of the place where it landed. The first still steers the left arm
    // from the right side of the screen, and the second steers the right arm while it lies on the
    // walk pad's up button, so no walk towards the enemy is ordered.
    EXPECT_GT(controls().GetStick(0).x, 0.99f);
    EXPECT_LT(controls().GetStick(1).x, -0.5f);
    EXPECT_EQ(controls().changeFightingRange(), eDirection::NONE);

    for (int finger = 0; finger < 3; ++finger) {
        Finger(finger, TouchPhase::Cancelled, ends[finger]);
        for (int role = 0; role < 3; ++role) {
            // Fingers are cancelled in the order of their roles: after the first, the left role is
            // free and the other two are still held; after the third, none is.
            EXPECT_EQ(controls().IsTouchActive(roles[role]), role > finger);
        }
    }
    RunSeconds(2);
    for (const int right : {0, 1}) {
        // The sticks are compared with a small tolerance instead of an exact zero, even two
        // seconds after the last finger has gone.
        EXPECT_LT(controls().GetStick(right).magnitude(), 0.05f);
        EXPECT_FALSE(controls().CrawCloseAuto(right) || controls().GetGuard(right) || controls().IsArmStay(right));
    }
}

TEST_F(SignLayoutTest, ASignStandsUntilItIsTappedAgainReplacedOrPunchedAway) {
    Begin({});
    const Vector2 guard = At(layout().GetGuardButtonPos(0));
    const Vector2 stretch = At(layout().GetStreachButtonPos(0));
    // Guard goes on, off and on again. A punch of the right arm leaves it alone, as signs belong
    // to one arm. Stretch then takes its place, and the left arm's own punch uses that up.
    const std::vector<std::pair<Vector2, Sign>> taps{{guard, Sign::Guard},     {guard, Sign::None},
                                                     {guard, Sign::Guard},     {kRightHalf, Sign::Guard},
                                                     {stretch, Sign::Streach}, {kLeftHalf, Sign::None}};
    for (const auto& [place, sign] : taps) {
        Tap(place);
        RunSeconds(1);
        EXPECT_EQ(layout().GetButtonSign(0), sign);
        // The arm is checked along with the sign, so a sign that lights without moving the claw
        // would fail here.
        EXPECT_EQ(fighter(0).armController()->IsGuarding(0), sign == Sign::Guard);
    }
}

TEST_F(SignLayoutTest, TheWalkPadWalksDashesJumpsAndStops) {
    Begin({});
    const UITouchDirectional& pad = *layout().touchDirectional();
    const auto gap = [] { return Distance(fighter(0).cachedPos(), fighter(1).cachedPos()); };

    const float before = gap();
    Tap(WalkButton(eDirection::UP));
    RunSeconds(1.2f);
    // The test asks for more than three units gained in 1.2 seconds, as fighters also drift a
    // little without an order.
    EXPECT_LT(gap(), before - 3);

    Tap(WalkButton(eDirection::RIGHT));
    RunSeconds(0.3f);
    const Vector3 start = fighter(0).cachedPos();
    // Place and direction are taken before the dash and kept, since the creature may turn on the
    // way; the distance is later measured along this fixed axis.
    const Vector3 right = fighter(0).transform().right();
    Tap(WalkButton(eDirection::RIGHT));
    // The same button tapped again while the creature already walks that way asks for a dash.
    ASSERT_TRUE(RunUntil([&] { return pad.WalkState() == WalkState::Dashing; }, 1));

    // A press during the dash becomes a jump and a change to the wall at once. The finger stays
    // down so that both orders can be read before it lifts.
    Press(0, WalkButton(eDirection::RIGHT));
    EXPECT_TRUE(controls().isJump() && controls().wallChange());
    EXPECT_TRUE(RunUntil([&] { return fighter(0).cachedPos().y > start.y + 1; }, 1));
    RunSeconds(0.3f);
    Lift(0, WalkButton(eDirection::RIGHT));
    // The dot product counts only the part of the way that leads to the right, so the height of
    // the jump adds nothing to the two units asked for.
    EXPECT_GT(Dot(fighter(0).cachedPos() - start, right), 2);
    // After jump and dash the pad returns to the walk that went before, and does not stop.
    ASSERT_TRUE(RunUntil([&] { return pad.WalkState() == WalkState::Walk; }, 3));
    EXPECT_FALSE(controls().isJump());

    // The middle button works as a switch: its first tap orders the creature to stand, the second
    // withdraws that order and leaves none.
    for (const eDirection expected : {eDirection::NONE, eDirection::INVARID}) {
        Tap(WalkButton(eDirection::NONE));
        EXPECT_EQ(controls().changeFightingRange(), expected);
    }
}

TEST_F(SignLayoutTest, TheThrowSignThrowsAGadgetAndThePickupSignFetchesIt) {
    Begin({.gadget = eGadgetType::Sword});
    const ArmController& arms = *fighter(0).armController();
    const Ref<Gadget> sword = arms.GetGadget(1);

    Tap(GadgetSign(1));
    ASSERT_TRUE(RunUntil([&] { return !sword->isEquiped(); }, 2));
    // The speed tells a throw from a gadget that was merely let go, which would start out slowly.
    EXPECT_GT(sword->mainRigidbody()->velocity().magnitude(), 10);

    // It is made to land out of the claw's reach, so that the creature has to walk.
    const Vector3 landing = fighter(0).transform().PointToWorld({7, 0, 4});
    // The pose is set again in each frame with both velocities at zero, because the physics would
    // otherwise carry the sword away before it comes to rest and turns idle.
    ASSERT_TRUE(RunUntil([&] {
        sword->transform().SetPose(landing, Quaternion::Euler(0, 0, 90));
        sword->mainRigidbody()->SetVelocity({});
        sword->mainRigidbody()->SetAngularVelocity({});
        return sword->state() == Gadget::eSTATE::Idle;
    }));
    ASSERT_TRUE(RunUntil([] { return layout().IsButtonActive(Sign::Pickup, 1); }, 5));
    RunSeconds(1);

    Tap(GadgetSign(1));
    // The sword becomes the aim of the arm right after the tap, before the creature has reached
    // it; the next line waits for the claw to hold it.
    EXPECT_EQ(controls().ArmPickupHoming(1), sword);
    EXPECT_TRUE(RunUntil([&] { return arms.GetGadget(1) == sword; }, 5));
    RunSeconds(0.1f);
    // Unlike a guard, the pickup order ends by itself once the gadget is in the claw.
    EXPECT_EQ(layout().GetButtonSign(1), Sign::None);
}

TEST_F(SignLayoutTest, TappingThePromptOverALooseGadgetPicksItUp) {
    Begin({.gadget = eGadgetType::Sword});
    ArmController& arms = *fighter(0).armController();
    const Ref<Gadget> sword = arms.GetGadget(1);
    arms.Purge(1, false, false);
    // A kinematic body does not fall, so the sword stays 50 units up, out of reach, until it is
    // placed beside the claw.
    sword->SetKinematic(true);
    sword->transform().SetPosition(Vector3::up * 50);
    // An empty claw rests nearer the middle than one that holds a blade.
    RunSeconds(1);
    // The place is one unit to the right of the claw, measured only now that the claw has come to
    // rest; measured earlier it would be off.
    sword->transform().SetPosition(arms.GetAttackSensorScissor(1)->scissorPosition() + fighter(0).transform().right());

    const UIPickup& prompt = *hud(0).uiPickup()[1];
    ASSERT_TRUE(RunUntil([&] { return prompt.State() == UIPickup::eState::Pickup; }, 5));
    RunSeconds(0.5f);
    ASSERT_FALSE(arms.GetGadget(1));

    // Two players share the screen, and the first has the upper half.
    Tap(At(prompt.transform().position()) + Vector2{0, Screen::size().y / 2});
    // The prompt lies on the half of the screen that punches, so a tap on it must be taken as a
    // pickup and nothing else.
    EXPECT_FALSE(arms.IsAnyArmPunching());
    EXPECT_TRUE(RunUntil([&] { return arms.GetGadget(1) == sword; }, 1));
}

TEST_F(SignLayoutTest, TappingTheOtherMarkerChangesTheTarget) {
    Begin({.fighters = 4});
    for (int change = 0; change < 2; ++change) {
        RunSeconds(1);
        const Ref<CreatureBody> before = fighter(0).voskAi()->targetBody();
        // The position is the middle of the portrait's bottom edge, and a portrait is 140 high, so
        // 70 upwards is its centre.
        Tap(At(layout().GetTargetButtonPos(0)) + Vector2{0, 70});
        RunSeconds(1);
        const Ref<CreatureBody> after = fighter(0).voskAi()->targetBody();
        ASSERT_TRUE(after);
        EXPECT_NE(after, before);
    }
}

// An enemy that cannot be fought leaves no choice: the markers go at once, and their place takes no tap.
TEST_F(SignLayoutTest, TheMarkersGoWhileOnlyOneEnemyCanBeFought) {
    Begin({.fighters = 4});
    RunSeconds(1);
    // The widget is looked up by its path so that it can be asked directly which enemy lies under
    // a point, without a tap that would change the target.
    const UITouchEnemySel& markers =
        *controls().transform().Find("Signs/Enemies")->object().GetComponent<UITouchEnemySel>();
    const Vector2 other = At(layout().GetTargetButtonPos(0)) + Vector2{0, 70};
    const Ref<CreatureBody> enemy = markers.CheckTarget(other);
    ASSERT_TRUE(enemy);
    ASSERT_TRUE(markers.isActive());

    enemy->SetTargetable(false);
    Frame();
    EXPECT_FALSE(markers.isActive());
    // The same point that found the enemy before must find nothing now; otherwise a tap on an
    // empty corner would still change the target.
    EXPECT_EQ(markers.CheckTarget(other), nullptr);

    enemy->SetTargetable(true);
    Frame();
    EXPECT_TRUE(markers.isActive());
    // The marker comes back at its old place, for the same enemy.
    EXPECT_EQ(markers.CheckTarget(other), enemy);
}

class SignLayoutOnScreen : public TouchBattleTest, public testing::WithParamInterface<int> {};

// The match clock sits in the corner where the portraits of the enemies are, and moves to their left.
TEST_P(SignLayoutOnScreen, TheClockKeepsClearOfThePortraitsOfTheEnemies) {
    const int width = GetParam();
    // The size is set before the battle begins, so the HUD is laid out for it from the start.
    Screen::SetResolution(width, 1080);
    Begin({.fighters = 4, .players = 1, .seconds = 90});
    RunSeconds(1);
    const Rect clock = UiRect::Of(UITimeCount::Instance()->object()).worldBounds();
    const Rect view{0, 0, static_cast<float>(width), 1080};
    EXPECT_TRUE(view.Contains(clock.min()) && view.Contains(clock.max()));
    // The target's portrait, at first the left one; its place is the middle of its bottom edge.
    const Vector3 place = layout().GetTargetButtonPos(0);
    // From the middle of the bottom edge to a rectangle: with x at 1700 the portrait runs from
    // 1630 to 1770.
    const Rect portrait{place.x - 70, place.y, 140, 140};
    // To be clear on one axis is enough: the clock ends left of the portrait or, as y grows
    // upwards, below it.
    EXPECT_TRUE(clock.max().x <= portrait.x || clock.max().y <= portrait.y)
        << "the clock reaches " << clock.max().x << ", the portrait begins at " << portrait.x;
}

// At a height of 1080 these widths are the shapes 4:3, 16:9 and 21:9.
INSTANTIATE_TEST_SUITE_P(NarrowToWide, SignLayoutOnScreen, testing::Values(1440, 1920, 2520));

// A campaign level that opens with two enemies shows both their portraits; the caption that names the level keeps
// clear of them and of their names.
TEST_P(SignLayoutOnScreen, TheCampaignCaptionKeepsClearOfThePortraitsOfTwoEnemies) {
    const int width = GetParam();
    Screen::SetResolution(width, 1080);
    // The level is loaded as the game does it, without the fixture's Begin, because the caption
    // belongs to the campaign and two enemies have to come from the level itself.
    LevelDictionary::Instance()->LoadLevel(eStages::City, 0, SceneManager::kNoTips);
    FinishSceneChange();
    ASSERT_TRUE(RunUntil([] {
        const BattleManager::Members* enemies =
            BattleManager::isExists() ? BattleManager::Instance()->GetMembers(eTEAM_ID::P1) : nullptr;
        return enemies && enemies->size() == 2 && VoskGameSystem::isFighting();
    }));
    RunSeconds(1);
    const Ref<UICampaignDesc> caption = Scenes::Find<UICampaignDesc>();
    ASSERT_TRUE(caption && caption->isActiveAndEnabled());
    const Rect shown = UiRect::Of(caption->object()).worldBounds();
    const Rect view{0, 0, static_cast<float>(width), 1080};
    EXPECT_TRUE(view.Contains(shown.min()) && view.Contains(shown.max()));
    const Transform& layer = *caption->transform().parent();
    // The caption's own rectangle is handed over too: an area that stood for the caption itself
    // would overlap it in every case.
    const std::vector<Rect> kept =
        UIDamageOthers::KeptAreas(layer, *caption->GetComponentInParent<Canvas>(), {}, &UiRect::Of(caption->object()));
    ASSERT_GE(kept.size(), 4) << "both portraits and both names";
    for (const Rect& area : kept) {
        // The areas are given in the layer's own space and the caption in world space, so both
        // corners are converted before they are compared.
        const Vector3 low = layer.PointToWorld({area.x, area.y, 0});
        const Vector3 high = layer.PointToWorld({area.max().x, area.max().y, 0});
        // On each axis the overlap is the smaller far edge minus the larger near edge: 100 to 300
        // against 280 to 400 gives 20, and a gap gives a negative number. Both axes must exceed
        // half a unit, so edges that merely touch do not count. The minimum and maximum put the
        // corners in order, should the conversion swap them.
        const bool overlaps =
            std::min(shown.max().x, std::max(low.x, high.x)) - std::max(shown.x, std::min(low.x, high.x)) > 0.5f &&
            std::min(shown.max().y, std::max(low.y, high.y)) - std::max(shown.y, std::min(low.y, high.y)) > 0.5f;
        EXPECT_FALSE(overlaps) << "the caption " << shown.x << "," << shown.y << " " << shown.width << "x"
                               << shown.height << " covers " << low.x << "," << low.y;
    }
}

/// What the markers of a view cover, counted once a pair: the parts that they show, against the areas that they keep
/// clear of, the clock, the card and the touch controls' labels among them, and against the parts of the other markers.
int MarkerOverlaps(const UIPlayerHud& view) {
    // Half a unit is allowed on each axis, so rounding in the layout does not turn neighbours that
    // touch into an overlap.
    const auto overlap = [](Rect a, Rect b) {
        constexpr float kTouching = 0.5f;
        return std::min(a.max().x, b.max().x) - std::max(a.x, b.x) > kTouching &&
               std::min(a.max().y, b.max().y) - std::max(a.y, b.y) > kTouching;
    };
    const std::vector<Ref<UIDamageOthers>> markers = view.object().GetComponentsInChildren<UIDamageOthers>();
    // The layer is taken from the first marker, so without one there is nothing to measure in and
    // nothing that could overlap.
    if (markers.empty()) {
        return 0;
    }
    const Transform& layer = *markers.front()->transform().parent();
    std::vector<Rect> kept;
    for (const Rect& area : UIDamageOthers::KeptAreas(layer, *layer.object().GetComponentInParent<Canvas>())) {
        const Vector3 low = layer.PointToWorld({area.x, area.y, 0});
        const Vector3 high = layer.PointToWorld({area.max().x, area.max().y, 0});
        // The rectangle is rebuilt from its lowest corner with positive sizes, because the overlap
        // test relies on the far edge being the larger one.
        kept.push_back(
            {std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x), std::abs(high.y - low.y)});
    }
    // The clock, which lies on a canvas of its own, and the player's own card.
    if (UITimeCount::Instance()->isVisible()) {
        kept.push_back(UiRect::Of(UITimeCount::Instance()->object()).worldBounds());
    }
    kept.push_back(UiRect::Of(view.transform().Find("Readout/Card")->object()).worldBounds());
    // And whatever the touch controls write beside their buttons.
    for (const Ref<Text>& label : UITouchToStick::Instance()->voskScreen()->GetComponentsInChildren<Text>()) {
        // A hidden or empty label still has a rectangle, which would count as covered although
        // nothing is drawn there.
        if (label->object().activeInHierarchy() && !label->text().empty()) {
            kept.push_back(UiRect::Of(label->object()).worldBounds());
        }
    }
    // Each part carries the number of its marker, so that a name and the percentage beside it,
    // which belong together, are not counted against each other.
    std::vector<std::pair<size_t, Rect>> shown;
    for (size_t index = 0; index < markers.size(); ++index) {
        for (const char* part : {"Name", "Percent"}) {
            SceneObject& object = markers[index]->transform().Find(part)->object();
            if (markers[index]->isVisible() && object.activeInHierarchy()) {
                shown.emplace_back(index, UiRect::Of(object).worldBounds());
            }
        }
    }
    // Those of loose gadgets come after the creatures'.
    for (const Ref<UiGroup>& gadget :
         view.transform().Find("LooseGadgets")->object().GetComponentsInChildren<UiGroup>()) {
        // The sum gives each gadget a number of its own, above those of the creatures: with three
        // markers and six parts shown, the first gadget gets 9 and the next 10.
        shown.emplace_back(markers.size() + shown.size(), UiRect::Of(gadget->object()).worldBounds());
    }
    int overlaps = 0;
    for (size_t a = 0; a < shown.size(); ++a) {
        overlaps +=
            static_cast<int>(std::ranges::count_if(kept, [&](Rect area) { return overlap(shown[a].second, area); }));
        // Starting after the first part counts a pair once; a part is compared neither with itself
        // nor backwards.
        for (size_t b = a + 1; b < shown.size(); ++b) {
            overlaps += shown[a].first != shown[b].first && overlap(shown[a].second, shown[b].second);
        }
    }
    return overlaps;
}

// A tag match of four against the clock, with a gadget in each claw: while the notes still say what the gauges show,
// the other three walk across the view side by side and a rival's dropped blade waits at the right edge. Wherever
// they crowd, the markers keep clear of the controls, of the HUD and of each other.
class LayoutOnScreen : public TouchBattleTest, public testing::WithParamInterface<std::tuple<TouchLayout, int>> {
protected:
    LayoutOnScreen() { Configure::SetTouchLayout(std::get<0>(GetParam())); }
    ~LayoutOnScreen() override { Configure::SetTouchLayout(TouchLayout::Signs); }
};

TEST_P(LayoutOnScreen, MarkersOfACrowdKeepClearOfTheControlsTheHudAndEachOther) {
    Screen::SetResolution(std::get<1>(GetParam()), 1080);
    Begin({.fighters = 4, .players = 1, .seconds = 90, .gadget = eGadgetType::Sword, .leftGadget = eGadgetType::Sword});
    const Transform& eye = hud(0).worldCamera()->transform();
    // The camera looks down at a slant. Without their height and brought back to length 1, its
    // directions measure true distances along the ground.
    const Vector3 forward = Vector3{eye.forward().x, 0, eye.forward().z}.normalized();
    const Vector3 right = Vector3{eye.right().x, 0, eye.right().z}.normalized();
    const float ground = fighter(1).cachedPos().y;
    // A rival's blade lies out of sight to the right, so that its marker waits at the right edge.
    ArmController& rival = *fighter(3).armController();
    const Ref<Gadget> blade = rival.GetGadget(1);
    rival.Purge(1, false, false);
    // Without this the blade would fall between the frames and leave the place that the loop gives
    // it.
    blade->SetKinematic(true);
    int overlaps = 0;
    for (float ahead = 8; ahead <= 44; ahead += 6) {
        for (float aside = -1.2f; aside <= 1.2f; aside += 0.3f) {
            for (int slot = 1; slot < 4; ++slot) {
                // The sideways offset grows with the distance, so a given aside stays at about the
                // same place in the view. For 20 ahead, 0.6 aside and slot 3, the fighter stands
                // 23 forward and 0.6 * 20 * 0.8 + 1.5 = 11.1 to the right. Neighbouring slots
                // differ by 1.5 sideways and 1 in depth.
                Vector3 place = eye.position() + forward * (ahead + static_cast<float>(slot)) +
                                right * (aside * ahead * 0.8f + static_cast<float>(slot - 2) * 1.5f);
                // The sum starts from the camera's height, so the fighter is put back on the
                // ground.
                place.y = ground;
                fighter(slot).WarpPosition(place);
            }
            // Three times as far to the side as ahead, the blade lies outside the view at each
            // distance. The last term cancels the camera's height and moves the blade up and down
            // with aside, so its marker slides along the edge.
            blade->transform().SetPosition(eye.position() + forward * (ahead / 2) + right * (ahead * 1.5f) +
                                           Vector3::up * (ground - eye.position().y + aside * 4));
            // The markers need frames to follow the fighters that have just been moved.
            Frames(2);
            const int here = MarkerOverlaps(hud(0));
            // Each place reports its own failure and the loop goes on, so one run shows all the
            // places where markers collide.
            EXPECT_EQ(here, 0) << ahead << " ahead, " << aside << " aside";
            overlaps += here;
        }
    }
    EXPECT_EQ(overlaps, 0);
}

// Four layouts at two widths make eight runs, since each layout puts its buttons and labels
// elsewhere.
INSTANTIATE_TEST_SUITE_P(EveryLayoutNarrowToWide, LayoutOnScreen,
                         testing::Combine(testing::Values(TouchLayout::Signs, TouchLayout::PlainSigns,
                                                          TouchLayout::Gestures, TouchLayout::Manual),
                                          testing::Values(1440, 1920)));

TEST_F(SignLayoutTest, TheSkillRingChoosesBySectorsCentredOnItsIcons) {
    Begin({});
    const UITouchSkill& ring = *layout().GetComponentInChildren<UITouchSkill>();
    const Vector2 button = At(ring.transform().position());
    // Sine for x and cosine for y count the angle clockwise from the top: 0 degrees lies 150 above
    // the button and 90 degrees 150 to its right.
    const auto onRing = [&](float degrees) {
        return button + Vector2{std::sin(degrees * kDegToRad), std::cos(degrees * kDegToRad)} * 150;
    };
    const auto drag = [&](float degrees) {
        Move(0, onRing(degrees));
        return ring.selectedSkills();
    };
    const auto has = [](int place) {
        return static_cast<bool>(fighter(0).voskAi()->GetSkill(UITouchSkill::bindedSkills[place]));
    };
    // The mode is made ready before it is switched on. The test needs it because place 2, at 120
    // degrees, holds the HYPER skill that is used as the known choice further down.
    fighter(0).hyperMode()->SetHyperModeReady(true);
    fighter(0).hyperMode()->SetHyperMode(true);
    ASSERT_TRUE(fighter(0).hyperMode()->isHyperMode());
    ASSERT_TRUE(has(2));

    // Nothing is chosen until the ring is half open.
    Press(0, button);
    EXPECT_EQ(drag(120), eSkills::None);
    Frames(20);

    // Each sector is 60 degrees wide, clockwise from the top, and centred on its icon.
    const std::vector<std::pair<float, int>> sectors{{25, 0},  {35, 1},  {89, 1},  {91, 2},  {149, 2}, {151, 3},
                                                     {209, 3}, {211, 4}, {269, 4}, {271, 5}, {329, 5}, {331, 0}};
    for (const auto& [degrees, place] : sectors) {
        // Going back to the middle drops the last choice. Without it, a place whose skill is
        // lacking would still show the skill of the sector before.
        Move(0, button);
        EXPECT_EQ(ring.selectedSkills(), eSkills::None);
        EXPECT_EQ(drag(degrees), has(place) ? UITouchSkill::bindedSkills[place] : eSkills::None) << degrees;
    }

    // A place whose skill the creature lacks keeps the last choice, and back near the middle it is dropped.
    EXPECT_EQ(drag(120), eSkills::HYPER);
    for (const int place : {0, 1, 3, 4, 5}) {
        if (!has(place)) {
            EXPECT_EQ(drag(60.0f * static_cast<float>(place)), eSkills::HYPER) << place;
        }
    }
    // At 60 pixels from the middle the finger is off the ring of icons, which the test touches at
    // 150.
    Move(0, button + Vector2{0, 60});
    EXPECT_EQ(ring.selectedSkills(), eSkills::None);
    // Lifting there hands over nothing, so a player can open the ring and leave it without using a
    // skill.
    Lift(0, button + Vector2{0, 60});
    EXPECT_EQ(controls().selectedSkill(), eSkills::None);

    // A release on an icon hands its skill to the layout.
    Press(0, button);
    Frames(20);
    drag(120);
    Lift(0, onRing(120));
    EXPECT_EQ(controls().selectedSkill(), eSkills::HYPER);
}

// The ring's places differ only by their marks, and a skill that charges and then waits says that a tap lets it go.
TEST_F(SignLayoutTest, EachSkillOnTheRingWearsItsOwnMarkAndAChargedBeamAsksForTheTap) {
    Begin({});
    const UITouchSkill& ring = *layout().GetComponentInChildren<UITouchSkill>();
    const Vector2 button = At(ring.transform().position());
    ASSERT_TRUE(fighter(0).voskAi()->GetSkill(eSkills::HAMEHA));
    fighter(0).hyperMode()->SetHyperModeReady(true);
    fighter(0).hyperMode()->SetHyperMode(true);
    Press(0, button);
    Frames(20);

    std::set<std::string> marks;
    int shown = 0;
    for (const Ref<UITouchSkillElement>& place : ring.GetComponentsInChildren<UITouchSkillElement>()) {
        // Places that are switched off are left out, as they are not drawn and need no mark.
        if (place->object().activeSelf()) {
            ++shown;
            const Sprite& mark = place->transform().Find("Mark")->object().GetComponent<Image>()->sprite();
            // A place without a picture is entered as an empty name, so two such places would fall
            // together and make the set smaller than the number shown.
            marks.insert(mark ? mark->id() : "");
        }
    }
    EXPECT_GE(shown, 2);
    EXPECT_EQ(std::ssize(marks), shown);

    const auto again = [&ring] { return ring.transform().Find("Ready/Again")->object().activeInHierarchy(); };
    // 60 degrees is the centre of place 1, about 130 to the right of the button and 75 above it.
    const Vector2 beam = button + Vector2{std::sin(60 * kDegToRad), std::cos(60 * kDegToRad)} * 150;
    Move(0, beam);
    Lift(0, beam);
    EXPECT_FALSE(again()) << "not before the beam has charged";
    ASSERT_TRUE(RunUntil(UITouchSkill::skillReady, 5));
    // The hint is read one frame after the skill turns ready, to give the widget an update in
    // between.
    Frames(1);
    EXPECT_TRUE(again());
    // With a charged beam waiting, a tap on the button releases it and does not just open the
    // ring; the hint then has to go.
    Tap(button);
    ASSERT_TRUE(RunUntil([&again] { return !again(); }, 2));
}

TEST_F(SignLayoutTest, HidesAndIgnoresFingersDuringAPauseOrASceneChange) {
    Begin({});
    EXPECT_TRUE(layout().isVisible());
    Tap(kPauseCorner);
    RunSeconds(0.5f);
    EXPECT_TRUE(UIPause::IsPaused());
    EXPECT_FALSE(layout().isVisible());

    // The layout still knows where its guard button was, so the taps land on real places and must
    // be ignored because of the pause.
    Tap(At(layout().GetGuardButtonPos(0)));
    Tap(kRightHalf);
    EXPECT_FALSE(controls().GetGuard(0) || controls().GetPunching(1));

    UIPause::Instance()->SetPaused(false);
    RunSeconds(0.5f);
    EXPECT_TRUE(layout().isVisible());
    SceneManager::LoadWithFade(kSelector);
    // Two frames are enough: the controls go when the change begins, and do not wait for the next
    // scene.
    RunFrames(2);
    EXPECT_FALSE(layout().isVisible());
}

TEST_F(SignLayoutTest, TheMouseIsAFinger) {
    Begin({});
    // The pointer is moved first, since the button events carry no position. Press and release are
    // queued together before a frame runs, so even such a short click has to count as a tap.
    QueueInput(input_events::MouseMoved{At(layout().GetGuardButtonPos(1)), {}});
    QueueInput(input_events::MouseButtonChanged{MouseButton::Left, true});
    QueueInput(input_events::MouseButtonChanged{MouseButton::Left, false});
    RunSeconds(1);
    EXPECT_TRUE(fighter(0).armController()->IsGuarding(1));
    EXPECT_FALSE(fighter(0).armController()->IsAnyArmPunching());
}

class DesktopTouchTest : public TouchBattleTest {
protected:
    // The edition is passed to the base fixture, because it has to be settled before the game
    // starts.
    DesktopTouchTest() : TouchBattleTest(Edition::Desktop) {}
};

TEST_F(DesktopTouchTest, TheControlsComeWithAFingerAndGoWithAKey) {
    Begin({});
    // On the desktop the controls stay hidden until a finger is used.
    EXPECT_FALSE(layout().isVisible());

    Tap(At(layout().GetGuardButtonPos(0)));
    RunSeconds(1);
    EXPECT_TRUE(layout().isVisible());
    EXPECT_TRUE(fighter(0).armController()->IsGuarding(0));

    // The key hides the controls and also takes back the guard, which could not be tapped away any
    // more once its button is hidden.
    QueueInput(input_events::KeyChanged{Key::X, true});
    RunSeconds(1);
    EXPECT_FALSE(layout().isVisible());
    EXPECT_FALSE(fighter(0).armController()->IsGuarding(0));
}

class WideScreenTest : public GameTest {
protected:
    WideScreenTest() : GameTest({.width = 2560, .height = 1080}) {}
};

TEST_F(WideScreenTest, AreasGrowWithTheWidthButWidgetsOnlyWithTheHeight) {
    const ScreenAreaCircle area(960, 197, 200);
    // The screen is 2560 wide against a reference of 1920, a factor of 4/3. The centre moves from
    // 960 to 1280 and the radius grows from 200 to 266.7, so 266 is inside and 267 outside. The
    // height is that of the reference, so 197 stays.
    EXPECT_TRUE(area.Contains({1280 + 266, 197}));
    EXPECT_FALSE(area.Contains({1280 + 267, 197}));
    // These checks take the size as it is given, and the limit itself lies outside: 199 counts,
    // 200 does not.
    EXPECT_TRUE(WorldPositionTochCheckCircle({199, 0}, {}, 200));
    EXPECT_FALSE(WorldPositionTochCheckCircle({200, 0}, {}, 200));
    // The square stands on its position: it reaches 75 to either side and, with 149 still inside,
    // upwards from there. The bottom edge itself does not count, so the position is outside.
    EXPECT_TRUE(WorldPositionTochCheckSquareBottom({74, 149}, {}, 75));
    EXPECT_FALSE(WorldPositionTochCheckSquareBottom({0, 0}, {}, 75));
    // Canvas positions are counted from the middle of the screen: 960 to the right is the right
    // edge, at 2560 pixels, and 0 upwards is half the height, 540.
    EXPECT_EQ(ScreenArea::CanvasPosToScreenPos({960, 0}, ScreenArea::referenceResolution), (Vector2{2560, 540}));
}

using TouchButtonsTest = GameTest;

TEST_F(TouchButtonsTest, AutoMovesLabelsFiveButtonsAndLocksTheChosenOne) {
    // Only one button is described here; the widget makes the others of the row from it.
    const Ref<SceneObject> row = Spawn(R"({"components": {"Canvas": {}, "UITouchAutoMoves": {"_button": "First"}},
        "children": {"First": {"components": {"Button": {}}, "children": {"Label": {"components": {"Text": {}}}}}}})");
    std::vector<std::string> pressable;
    for (const Ref<Button>& button : row->GetComponentsInChildren<Button>()) {
        if (button->interactable()) {
            pressable.push_back(button->GetComponentInChildren<Text>()->text());
        }
    }
    // Four of the five can be pressed, listed in the order of the row; the missing one is the
    // current choice, which is locked.
    EXPECT_THAT(pressable, testing::ElementsAre("Left", "Close in", "Back off", "Right"));
}

TEST_F(TouchButtonsTest, ColorChangeOffersNoSecondButtonOrNamesToALonePlayer) {
    // The player's own text starts as "?", so an empty one at the end shows that the widget
    // cleared it and did not just leave it alone.
    const Ref<SceneObject> panel = Spawn(R"({"components": {"Canvas": {},
        "UITouchColorChange": {"_buttons": ["Own", "Partner"], "_names": ["Own", "Partner"]}}, "children": {
        "Own": {"components": {"Button": {}, "Text": {"text": "?"}}},
        "Partner": {"components": {"Button": {}, "Text": {}}}}})");
    RunFrames(1);
    const std::vector<Ref<Text>> shown = panel->GetComponentsInChildren<Text>();
    // The search skips inactive objects, so a single text means that the partner's button has been
    // switched off.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->text(), "");
}

}  // namespace
}  // namespace zentrox
