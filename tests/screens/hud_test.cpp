/*
 * Runs staged battles frame by frame and checks the display that each player's view carries. A
 * test calls Begin, or Enter and AwaitFight when it must look before the fight, then changes
 * fighters, gadgets, settings or the input device directly and runs frames so that the widgets
 * catch up before they are read. Widgets are found by their path below a slot's display, so those
 * paths must match the templates. The Hud fixture holds the shared lookups, and fixtures derived
 * from it repeat tests over player counts, screen widths and languages. The marker clearance test
 * needs no battle, since it passes plain rectangles to a static function.
 */
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/body/body_controller.h"
#include "creatures/extras/resurrect_action.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/object_builder.h"
#include "engine/scene/scenes.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_inspection.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/language.h"
#include "framework/localization/localization_data.h"
#include "framework/settings/configure.h"
#include "gadgets/gadget.h"
#include "input/control_manager.h"
#include "screens/battle/hud/hud_util.h"
#include "screens/battle/hud/ui_damage_others.h"
#include "screens/battle/hud/ui_pickup.h"
#include "screens/battle/hud/ui_practice_damage.h"
#include "screens/battle/hud/ui_victory_counter.h"
#include "screens/battle/ui_pause.h"
#include "screens/battle/ui_player_hud.h"
#include "screens/battle/ui_ready.h"
#include "screens/battle/ui_time_count.h"
#include "screens/battle/ui_warning.h"
#include "tests/battle/battle_fixture.h"
#include "touch/glyphs/platform_sprite_manager.h"

namespace zentrox {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

class Hud : public BattleTest {
protected:
    // Neither the path nor the component is checked for null, so a renamed widget ends the test
    // run here instead of giving a failed expectation.
    template <class T>
    static T& Widget(int slot, std::string_view path) {
        return *hud(slot).transform().Find(path)->GetComponent<T>();
    }

    // A view has one marker for each fighter other than its own, so a battle of four gives three.
    static std::vector<Ref<UIDamageOthers>> MarkersOf(int slot) {
        return hud(slot).object().GetComponentsInChildren<UIDamageOthers>();
    }

    // The bounds are compared with the view's width and height but not its position, so they are
    // taken as measured from the view's own corner. Half a pixel is allowed for rounding.
    static void ExpectInsideView(int slot, SceneObject& widget) {
        const Rect bounds = UiRect::Of(widget).worldBounds();
        const Rect view = hud(slot).worldCamera()->pixelRect();
        EXPECT_GE(std::min(bounds.x, bounds.y), -0.5f);
        EXPECT_LE(bounds.x + bounds.width, view.width + 0.5f);
        EXPECT_LE(bounds.y + bounds.height, view.height + 0.5f);
    }
};

// The parameter is the number of players, and so of views, while the battles themselves have four
// fighters.
class HudOfPlayers : public Hud, public testing::WithParamInterface<int> {};

TEST_P(HudOfPlayers, EachHasItsOwnFiguresAndMarkersThatStayInItsView) {
    const int players = GetParam();
    Begin({.fighters = 4, .players = players});
    for (int slot = 0; slot < 4; ++slot) {
        // Gives 100, 200, 300 and 400 percent, so a view that showed another fighter's figure
        // would be noticed.
        fighter(slot).SetDamageCount(100.0f * static_cast<float>(slot + 1));
    }
    RunFrames(2);
    for (int slot = 0; slot < players; ++slot) {
        EXPECT_EQ(hud(slot).targetBody().get(), &fighter(slot));
        EXPECT_EQ(Widget<Text>(slot, "Readout/Card/Percent").text(), Format("{0}%", fighter(slot).damageInt()));
        ASSERT_EQ(MarkersOf(slot).size(), 3);
        for (const Ref<UIDamageOthers>& marker : MarkersOf(slot)) {
            EXPECT_EQ(marker->isAlly(), marker->targetBody()->teamId() == fighter(slot).teamId());
        }
    }

    // At a height of 540 these widths give 4:3, 16:9 and 21:9.
    for (const int width : {720, 960, 1260}) {
        Screen::SetResolution(width, 540);
        // Far to the right, to the left, to the back and high up, so that the markers are pushed
        // towards different edges of the views.
        for (const Vector3 place : {Vector3{24, 3, 0}, {-24, 3, 0}, {0, 3, -26}, {0, 40, 0}}) {
            SCOPED_TRACE(Format("{0} wide, with the ally at {1}", width, place));
            fighter(2).WarpPosition(place);
            RunFrames(3);
            for (int slot = 0; slot < players; ++slot) {
                for (const Ref<UIDamageOthers>& marker : MarkersOf(slot)) {
                    ExpectInsideView(slot, marker->object());
                }
            }
        }
    }
}

/// The clock is shared by all views. In quarters it sits where they meet, and otherwise in the top view.
TEST_P(HudOfPlayers, TheClockSitsInNoSingleQuarter) {
    const int players = GetParam();
    Begin({.fighters = 4, .players = players, .seconds = 90});
    RunFrames(2);
    const Rect clock = UiRect::Of(UITimeCount::Instance()->object()).worldBounds();
    // With three or four players the clock must cover the middle of the screen. With one or two it
    // lies wholly in the upper half, as y grows upwards and clock.y is its lower edge.
    EXPECT_EQ(clock.Contains(Screen::size() / 2), players >= 3);
    EXPECT_EQ(clock.y > Screen::size().y / 2, players < 3);
}

// The end of the range is exclusive, so this runs one to four players.
INSTANTIATE_TEST_SUITE_P(OneToFour, HudOfPlayers, testing::Range(1, 5));

TEST_F(Hud, MarkersOfFightersThatStandTogetherKeepClearOfEachOther) {
    Begin({.fighters = 4, .players = 4});
    const Vector3 ahead = fighter(0).centerPos() + fighter(0).transform().forward() * 14;
    for (int slot = 1; slot < 4; ++slot) {
        // Slots 1 to 3 stand at -1, 0 and 1 units to the side, close enough together for their
        // markers to compete for the same place.
        fighter(slot).WarpPosition(ahead + Vector3::right * static_cast<float>(slot - 2));
    }
    RunFrames(3);

    std::vector<Rect> shown;
    for (const Ref<UIDamageOthers>& marker : MarkersOf(0)) {
        for (const char* part : {"Name", "Percent"}) {
            // Two entries for each marker, the name at an even index and the percentage at the odd
            // one after it. The loop below relies on this order.
            shown.push_back(UiRect::Of(marker->transform().Find(part)->object()).worldBounds());
        }
    }
    for (size_t a = 0; a < shown.size(); ++a) {
        // Starts at the first part of the next marker: 0 and 1 both start at 2, and 2 and 3 both
        // start at 4. The name and percentage of one marker are therefore not compared with each
        // other.
        for (size_t b = a + 2 - a % 2; b < shown.size(); ++b) {
            EXPECT_FALSE(Meet(shown[a], shown[b])) << "parts " << a << " and " << b;
        }
    }
    for (const Ref<UIDamageOthers>& marker : MarkersOf(0)) {
        ExpectInsideView(0, marker->object());
    }
}

// A room of 1000 by 600 about its middle, and a marker of 100 by 50 that lands at the right edge.
TEST(MarkerClearance, TakesTheShortestWayUpDownOrTowardsTheMiddleThatStaysInTheRoomElseTheNearestClearPlace) {
    // A Rect is given as x, y, width and height from its lower left corner. The room spans -500 to
    // 500 by -300 to 300, and the marker 380 to 480 by 0 to 50.
    const Rect room{-500, -300, 1000, 600};
    const Rect marker{380, 0, 100, 50};
    struct Case {
        const char* what;
        std::vector<Rect> placed;
        Vector2 move;
    };
    // The moves end edge to edge, without a gap. A block from -40 to 20 in height lifts the marker
    // by 20, and one from 30 to 90 lowers its top from 50 to 30. A column that starts at x = 350
    // pulls the right edge back from 480, which is -130. In the corner case the row ends at a
    // height of 30, so going over it costs 30, and going under it would cost 60.
    const std::vector<Case> cases{
        {"nothing in the way", {{-400, 0, 100, 100}}, {0, 0}},
        {"up, the shortest way", {{350, -40, 150, 60}}, {0, 20}},
        {"down, the shortest way", {{350, 30, 150, 60}}, {0, -20}},
        {"down where up would leave the room", {{350, -20, 150, 320}}, {0, -70}},
        {"sideways past a column at the edge", {{350, -300, 150, 280}, {350, -20, 150, 320}}, {-130, 0}},
        {"and past what lies beside the column", {{350, -300, 150, 600}, {200, -10, 100, 40}}, {-280, 0}},
        {"to the nearest clear corner, where a column and a row across the room close every straight way",
         {{350, -300, 150, 600}, {-500, -10, 850, 40}},
         {-130, 30}},
        {"nowhere, when no way stays in the room", {{-500, -300, 1000, 600}}, {0, 0}},
    };
    for (const Case& c : cases) {
        const Vector2 move = UIDamageOthers::Clearance(marker, c.placed, room);
        EXPECT_NEAR(move.x, c.move.x, 1e-3f) << c.what;
        EXPECT_NEAR(move.y, c.move.y, 1e-3f) << c.what;
    }
}

// The parameter is the screen's width at a height of 540.
class HudOnScreen : public Hud, public testing::WithParamInterface<int> {};

// On a 4:3 screen the gadgets in hand rise to beside the player's card, below the corner where the markers of
// creatures far off gather.
TEST_P(HudOnScreen, NotesAndMarkersKeepClearOfTheGadgetsInHand) {
    Screen::SetResolution(GetParam(), 540);
    // A sword in each hand, so that both gadget panels are on show and have to be kept clear.
    Begin({.fighters = 3, .players = 1, .gadget = eGadgetType::Sword, .leftGadget = eGadgetType::Sword});
    RunFrames(2);
    const auto bounds = [](std::string_view path) {
        return UiRect::Of(hud(0).transform().Find(path)->object()).worldBounds();
    };
    // Rectangles overlap when they share more than half a pixel on both axes, so edges that merely
    // touch do not count.
    const auto overlap = [](Rect a, Rect b) {
        constexpr float kTouching = 0.5f;
        return std::min(a.max().x, b.max().x) - std::max(a.x, b.x) > kTouching &&
               std::min(a.max().y, b.max().y) - std::max(a.y, b.y) > kTouching;
    };
    // The order matters to the two checks below: left gadget, right gadget, damage note, stamina
    // note. The areas are measured once, before the creature starts to move.
    const std::vector<Rect> kept{bounds("Arms/Left/Gadget"), bounds("Arms/Right/Gadget"),
                                 bounds("Readout/Card/Note/Plate"), bounds("Arms/Left/Stamina/Note/Plate")};
    EXPECT_FALSE(overlap(kept[2], kept[0])) << "the damage note on the left gadget";
    EXPECT_FALSE(overlap(kept[3], kept[0])) << "the stamina note on the left gadget";

    // A creature walks all over the view, and wherever its marker goes, it leaves them clear. It keeps out of the
    // others' reach, since a blow would shake its percentage out of the marker for a moment: the third stands
    // behind the view, and the player's own creature is stepped round.
    constexpr float kReach = 6;  ///< units, of a creature with a sword
    const Transform& eye = hud(0).worldCamera()->transform();
    const Vector3 ground = fighter(2).cachedPos();
    // Four reaches of 6 put the other fighter 24 units behind the camera.
    fighter(1).WarpPosition(eye.position() - eye.forward() * 4 * kReach);
    int overlaps = 0;
    // Nine depths by nine sideways steps give 81 places, less those skipped for being too near the
    // player.
    for (float ahead = 8; ahead <= 40; ahead += 4) {
        for (float aside = -1; aside <= 1; aside += 0.25f) {
            // The camera's axes are flattened to the horizontal and normalised again, so its tilt
            // does not shorten the steps along the ground.
            const Vector3 forward = Vector3{eye.forward().x, 0, eye.forward().z}.normalized();
            const Vector3 right = Vector3{eye.right().x, 0, eye.right().z}.normalized();
            // The sideways range widens with the distance, as the view does: up to 6.4 units at a
            // depth of 8 and up to 32 at a depth of 40.
            Vector3 place = eye.position() + forward * ahead + right * (aside * ahead * 0.8f);
            place.y = ground.y;
            if (Distance(place, fighter(0).cachedPos()) < kReach) {
                continue;
            }
            fighter(2).WarpPosition(place);
            RunFrames(2);
            for (const Ref<UIDamageOthers>& marker : MarkersOf(0)) {
                for (const char* part : {"Name", "Percent"}) {
                    const Rect shown = UiRect::Of(marker->transform().Find(part)->object()).worldBounds();
                    // A part that is hidden may lie on a kept area without counting as an overlap.
                    const bool isShown =
                        marker->isVisible() && marker->transform().Find(part)->object().activeInHierarchy();
                    for (const Rect& area : kept) {
                        overlaps += isShown && overlap(shown, area);
                    }
                }
            }
        }
    }
    EXPECT_EQ(overlaps, 0);
}

INSTANTIATE_TEST_SUITE_P(NarrowAndWide, HudOnScreen, testing::Values(720, 960));

TEST_F(Hud, EveryViewNamesEachFighterWithItsPlayersNumberSoThatTwoOfAKindDiffer) {
    Begin({.fighters = 4, .players = 3});
    RunFrames(2);
    // Makes sure that two fighters share a kind, since otherwise their names would differ even
    // without the player number.
    ASSERT_EQ(fighter(0).creatureType(), fighter(2).creatureType());
    for (int slot = 0; slot < 3; ++slot) {
        // Covers the fourth fighter too. It has no view of its own here but still carries a number
        // in the others' views.
        for (int other = 0; other < 4; ++other) {
            EXPECT_THAT(TextsOf(slot), Contains(Format("{0}P {1}", other + 1, fighter(other).dispName())))
                << "in the view of " << slot + 1 << "P";
        }
    }
}

TEST_F(Hud, AHitMakesThePercentageHopAndTheGaugesFollow) {
    Begin({});
    const UiRect& percent = Widget<UiRect>(0, "Readout/Card/Percent");
    const float rest = percent.offset().y;
    // At the five units per percent used in the test of successive rises, 12 percent would lift
    // the text by 60, so this hop runs into the highest lift of 50.
    fighter(0).SetDamageCount(12);
    float highest = rest;
    for (int frame = 0; frame < 15; ++frame) {
        RunFrames(1);
        highest = std::max(highest, percent.offset().y);
    }
    EXPECT_NEAR(highest - rest, 50, 0.01f);
    EXPECT_NEAR(percent.offset().y, rest, 0.01f);

    const Image& hyper = Widget<Image>(0, "Readout/Card/Hyper");
    EXPECT_EQ(hyper.color(), Color::grey);
    EXPECT_EQ(Widget<UiGroup>(0, "Vignette").opacity(), 0);

    fighter(0).SetDamageCount(110);
    // Empties the body's stamina so that the posture bar has a change to follow.
    fighter(0).bodyController()->SetBodyStamina(0);
    const Transform& posture = Widget<Image>(0, "Readout/Card/Posture/Trunk").transform();
    for (int frame = 0; frame < 10; ++frame) {
        // The bar may grow by at most 0.2 of its full scale in one frame, plus a little for
        // rounding. Ten frames are then ample for it to arrive at the ratio.
        const float before = posture.localScale().x;
        RunFrames(1);
        EXPECT_LE(posture.localScale().x, before + 0.201f);
    }
    EXPECT_NEAR(posture.localScale().x, fighter(0).bodyController()->postureDamageRatio(), 0.05f);
    EXPECT_GT(Widget<UiGroup>(0, "Vignette").opacity(), 0);
    // The other player took no damage, so that view must stay free of the effect.
    EXPECT_EQ(Widget<UiGroup>(1, "Vignette").opacity(), 0);
    EXPECT_EQ(hyper.fillAmount(), 1);
    EXPECT_NE(hyper.color(), Color::grey);
    EXPECT_THAT(TextsOf(0), Contains("Hyper mode"));
}

TEST_F(Hud, ALaterRiseOfThePercentageWeighsTwiceAnEarlierOneUntilTheFrameAfterThatHasSettled) {
    constexpr int kRise = 4;  // percent; two of them stay under the highest lift
    constexpr float kSettleSeconds = 0.15f;
    constexpr float kUnitsPerPercent = 5;
    // A triangle over the settling time: 0 at the start, 1 after 0.075 s and 0 again at 0.15 s.
    const auto hop = [](float since) { return 1 - std::abs(1 - 2 * since / kSettleSeconds); };
    Begin({});
    const UiRect& percent = Widget<UiRect>(0, "Readout/Card/Percent");
    const float rest = percent.offset().y;
    // Adds four percent to the current figure and runs one frame so that the display notices it.
    // The time after that frame is returned as the start of the hop.
    const auto rise = [&] {
        fighter(0).SetDamageCount(static_cast<float>(fighter(0).damageInt() + kRise));
        RunFrames(1);
        return Time::now();
    };
    const float first = rise();
    // Waits for a third of the settling time, so that the first hop is still under way when the
    // second begins.
    ASSERT_TRUE(RunUntil([&] { return Time::now() - first > kSettleSeconds / 3; }));
    const float second = rise();
    RunFrames(1);
    // The earlier rise counts half and the later one in full. Even with both at their peak this is
    // 1.5 times 4 percent, or 30 units, which stays under the limit of 50.
    const float both = (hop(Time::now() - first) / 2 + hop(Time::now() - second)) * kRise;
    EXPECT_NEAR(percent.offset().y - rest, both * kUnitsPerPercent, 0.01f);

    // On the frame on which the first has settled, the second still counts as the later of two.
    ASSERT_TRUE(RunUntil([&] { return Time::now() - first > kSettleSeconds; }));
    EXPECT_NEAR(percent.offset().y - rest, hop(Time::now() - second) / 2 * kRise * kUnitsPerPercent, 0.01f);
    RunFrames(1);
    EXPECT_NEAR(percent.offset().y - rest, hop(Time::now() - second) * kRise * kUnitsPerPercent, 0.01f);
}

TEST_F(Hud, TheAlarmStripFadesInSoundsOnceBlinksScrollsAndGoesWhenTold) {
    Begin({});
    // The strip has no instance of its own to ask for, so it is reached as a sibling of the ready
    // sign.
    SceneObject& strip = UIReady::Instance()->transform().parent()->Find("Warning")->object();
    const UiGroup& group = *strip.GetComponent<UiGroup>();
    const AudioSource& alarm = *strip.GetComponent<AudioSource>();
    const RawImage& stripes = *strip.transform().Find("StripTop")->GetComponent<RawImage>();
    const float firstX = stripes.uvRect().x;
    // Taken just before the strip is switched on, on the unscaled clock, against which both the
    // fade of the sound and the scrolling are measured.
    const float start = Time::unscaledNow();
    strip.SetActive(true);
    RunFrames(15);
    EXPECT_TRUE(alarm.isPlaying());
    EXPECT_FALSE(alarm.loop());
    // The volume rises in a straight line over half a second, so this must be read before it
    // reaches its top value.
    EXPECT_NEAR(alarm.volume(), (Time::unscaledNow() - start) / 0.5f, 0.05f);

    float dimmest = 1;
    float brightest = 0;
    // Gathers the extremes over 120 frames, since the phase of the blinking on any one frame is
    // not known.
    for (int frame = 0; frame < 120; ++frame) {
        RunFrames(1);
        dimmest = std::min(dimmest, group.opacity());
        brightest = std::max(brightest, group.opacity());
    }
    EXPECT_EQ(alarm.volume(), 1);
    EXPECT_LT(dimmest, 0.05f);
    EXPECT_GT(brightest, 0.95f);
    // The texture scrolls by two widths each second, counted from the moment the strip was
    // switched on.
    EXPECT_NEAR(stripes.uvRect().x - firstX, 2 * (Time::unscaledNow() - start), 0.1f);

    strip.GetComponent<UIWarning>()->Fadeout();
    RunFrames(15);
    // After 15 frames the strip is still fading, and 20 frames later it has switched itself off.
    EXPECT_TRUE(strip.activeSelf());
    EXPECT_LT(alarm.volume(), 1);
    RunFrames(20);
    EXPECT_FALSE(strip.activeSelf());
}

TEST_F(Hud, ABlowToAnArmLeavesATrailOnItsBarForAMoment) {
    Begin({});
    const Image& trail = Widget<Image>(0, "Arms/Right/Stamina/Trail");
    // Index 1 is the right arm, which is why the right bar drops while the left one stays full.
    const Ref<PhysicsRotationSyncerArm> arm = fighter(0).armController()->GetArmPhysics(1);
    arm->StaminaDamage(0.5f, {.fromOther = true});
    RunFrames(1);
    // Checks that the blow really took stamina, as the trail would otherwise have nothing to show.
    ASSERT_LT(arm->stamina(), 0.95f);
    EXPECT_NEAR(Widget<Image>(0, "Arms/Right/Stamina/Bar").fillAmount(), arm->stamina(), 0.006f);
    EXPECT_EQ(Widget<Image>(0, "Arms/Left/Stamina/Bar").fillAmount(), 1);
    EXPECT_TRUE(trail.isActiveAndEnabled());
    // The trail stays where the bar was before the blow, and the bar drops at once.
    EXPECT_EQ(trail.fillAmount(), 1);

    RunSeconds(1);
    EXPECT_FALSE(trail.isActiveAndEnabled());
}

TEST_F(Hud, FollowsAGadgetFromTheHandToTheFloorAndBackIntoReach) {
    Begin({.gadget = eGadgetType::Sword});
    ArmController& arms = *fighter(0).armController();
    const Ref<Gadget> sword = arms.GetGadget(1);
    const UIPickup& prompt = *hud(0).uiPickup()[1];
    const auto markers = [] {
        return hud(0).transform().Find("LooseGadgets")->object().GetComponentsInChildren<UiGroup>();
    };
    // Puts the gadget in place and stops it. Physics moves it again on the following steps, so the
    // callers repeat this in their wait conditions.
    const auto holdAt = [&](Vector3 place) {
        sword->mainRigidbody()->transform().SetPosition(place);
        sword->mainRigidbody()->SetVelocity(Vector3::zero);
    };
    EXPECT_EQ(Widget<UiGroup>(0, "Arms/Right/Gadget").opacity(), 1);
    EXPECT_EQ(Widget<Image>(0, "Arms/Right/Gadget/Icon").sprite(), sword->iconSprite());
    EXPECT_EQ(Widget<UiGroup>(0, "Arms/Left/Gadget").opacity(), 0);
    EXPECT_THAT(markers(), IsEmpty());

    arms.Purge(1, false, false);
    RunFrames(2);
    const Transform& eye = hud(0).worldCamera()->transform();
    // The condition also does work: each check puts the sword back three units behind the camera
    // until it can be picked up again.
    ASSERT_TRUE(RunUntil([&] {
        holdAt(eye.position() - eye.forward() * 3);
        return sword->CanEquip(nullptr);
    }));
    RunFrames(2);
    EXPECT_EQ(Widget<UiGroup>(0, "Arms/Right/Gadget").opacity(), 0);
    EXPECT_NE(prompt.State(), UIPickup::eState::Pickup);
    // The sword is out of sight behind the camera, yet its marker has to exist and stay within the
    // view.
    ASSERT_EQ(markers().size(), 1);
    ExpectInsideView(0, markers()[0]->object());

    ASSERT_TRUE(RunUntil(
        [&] {
            // Holds the sword at the right claw, where the prompt is to notice it. The wait is
            // limited to five seconds.
            holdAt(arms.GetAttackSensorScissor(1)->scissorPosition());
            return prompt.State() == UIPickup::eState::Pickup;
        },
        5));
    EXPECT_EQ(prompt.pickupGadget(), sword);
    EXPECT_EQ(Widget<Image>(0, "Pickup1/Badge/Icon").sprite(), sword->iconSprite());
}

TEST_F(Hud, ThePickUpPromptSaysWhichButtonTakesTheGadget) {
    Begin({.gadget = eGadgetType::Sword});
    ArmController& arms = *fighter(0).armController();
    const Ref<Gadget> sword = arms.GetGadget(1);
    arms.Purge(1, false, false);
    ASSERT_TRUE(RunUntil(
        [&] {
            sword->mainRigidbody()->transform().SetPosition(arms.GetAttackSensorScissor(1)->scissorPosition());
            sword->mainRigidbody()->SetVelocity(Vector3::zero);
            return hud(0).uiPickup()[1]->State() == UIPickup::eState::Pickup;
        },
        5));
    RunFrames(2);
    EXPECT_THAT(TextsOf(0), Contains(R"(<sprite name="C"> picks it up)"));
    EXPECT_THAT(TextsOf(0), testing::Not(Contains(testing::HasSubstr("guards"))));

    // Taking up the pad while the gadget lies in reach turns the prompt to the pad's own button.
    const Sprite keySprite = Widget<Image>(0, "Pickup1/Badge/Button").sprite();
    // The key's picture was kept just before, so that the last check can show that the pad's
    // picture is a different one.
    ControlManager::SetControlDevice(eControlDevice::Pad);
    RunFrames(2);
    EXPECT_THAT(TextsOf(0), Contains(HudUtil::ButtonGlyph(eBUTTONS::RB, 0) + " picks it up"));
    EXPECT_EQ(Widget<Image>(0, "Pickup1/Badge/Button").sprite(),
              PlatformSpriteManager::Instance()->GetButton(eBUTTONS::RB, true, 0));
    EXPECT_NE(Widget<Image>(0, "Pickup1/Badge/Button").sprite(), keySprite);
}

TEST_F(Hud, NotesSayWhatTheGaugesShowForTheFirstSecondsOfTheRunOnly) {
    const std::string damage =
        "Damage: the higher it is, the easier you are flipped\nThe bar fills as you lose your footing";
    const std::string stamina = "Arm stamina: when it runs out, the arm goes limp";
    // Enter stops before the fight, unlike Begin, so the screen can be read while the ready sign
    // is up.
    Enter({.players = 2});
    EXPECT_THAT(TextsOf(0), testing::Not(Contains(damage))) << "not over the ready sign";
    AwaitFight();
    RunFrames(2);
    // Half a screen has no room for both: they take turns.
    const auto shown = [&](int slot) {
        // Keeps just the two notes out of the texts in a view, so that other text does not disturb
        // the count.
        std::vector<std::string> notes;
        for (const std::string& text : TextsOf(slot)) {
            if (text == damage || text == stamina) {
                notes.push_back(text);
            }
        }
        return notes;
    };
    std::array<std::vector<std::string>, 2> first;
    for (const int slot : {0, 1}) {
        first[slot] = shown(slot);
        EXPECT_THAT(first[slot], testing::SizeIs(1));
    }
    // After 5.5 seconds the notes have swapped: there is still one in each view, but not the one
    // seen first.
    RunSeconds(5.5f);
    for (const int slot : {0, 1}) {
        EXPECT_THAT(shown(slot), testing::SizeIs(1));
        EXPECT_NE(shown(slot), first[slot]);
    }

    RunSeconds(6);
    // By now both notes have had their time. Hiding and showing the display must not start them
    // again.
    Configure::SetHideHud(true);
    RunFrames(2);
    Configure::SetHideHud(false);
    RunFrames(2);
    for (const int slot : {0, 1}) {
        EXPECT_THAT(TextsOf(slot), testing::Not(Contains(damage)));
        EXPECT_THAT(TextsOf(slot), testing::Not(Contains(stamina)));
    }
}

TEST_F(Hud, TheHyperNoteWaitsUntilTheGaugeIsWorthUsing) {
    const std::string note = R"(Hyper gauge: when it is full, <sprite name="R"> starts hyper mode)";
    Begin({});
    RunFrames(2);
    EXPECT_THAT(TextsOf(0), testing::Not(Contains(note)));
    // Enough damage to fill the gauge, which is what the note waits for.
    fighter(0).SetDamageCount(1000);
    // In half a screen it may wait for a note in its place to be read.
    EXPECT_TRUE(RunUntil([&] { return testing::Value(TextsOf(0), Contains(note)); }, 6));
    // The other player has taken no damage, so that view must not mention the gauge at all.
    EXPECT_THAT(TextsOf(1), testing::Not(Contains(testing::HasSubstr("Hyper gauge"))));
}

TEST_F(Hud, TheStandUpHintSaysWhatToHoldOnTheDeviceInUse) {
    Begin({});
    TurnOver(fighter(0));
    // The down time runs backwards, so this waits until a little of it has passed.
    ASSERT_TRUE(RunUntil([] { return fighter(0).downTime() < 1.9f; }));
    EXPECT_THAT(TextsOf(0),
                Contains(R"(Hold <sprite name="A"> or <sprite name="D">, and push the mouse the same way)"));

    ControlManager::SetControlDevice(eControlDevice::Pad);
    RunFrames(2);
    EXPECT_THAT(TextsOf(0), Contains(R"(Hold <sprite name="2464"> and <sprite name="2465"> over to one side)"));
    EXPECT_THAT(TextsOf(1), testing::Not(Contains(testing::HasSubstr("Hold"))));
}

TEST_F(Hud, TheHintsAndNotesAreReadableInEveryLanguage) {
    Begin({});
    // The damage and the fall bring the notes and the stand-up hint on screen, so that they are
    // among the texts checked in each language.
    fighter(0).SetDamageCount(1000);
    TurnOver(fighter(0));
    for (int language = 1; language <= ToInt(eLanguage::Num); ++language) {
        LocalizationData::Entity()->ChangeLanguage(static_cast<AvailableLanguage>(language));
        RunFrames(3);
        SCOPED_TRACE(language);
        EXPECT_THAT(FindTextFaults(), IsEmpty());
        // A brace left in a text would be a placeholder such as {0} that was not filled in.
        EXPECT_THAT(TextsOf(0), testing::Each(testing::Not(testing::HasSubstr("{"))));
    }
}

TEST_F(Hud, ShowsARevivalToBothPartners) {
    Begin({.fighters = 4});
    // Two body radii apart puts the partners side by side. Being near must not show the revival
    // while both are up.
    fighter(2).WarpPosition(fighter(0).cachedPos() + Vector3::right * 2 * fighter(0).bodyRadius());
    RunSteps(2);
    EXPECT_EQ(Widget<UiGroup>(0, "Revival").opacity(), 0);

    fighter(2).SetDamageCount(200);
    fighter(2).Kill();
    ASSERT_TRUE(RunUntil([] { return Widget<UiGroup>(0, "Revival").opacity() == 1; }, 2));
    // The ratio is set by hand and the partner's action is switched off, so that it holds through
    // the next frames and can be compared exactly.
    fighter(2).GetComponent<ResurrectAction>()->SetRecovRatio(0.4f);
    fighter(0).GetComponent<ResurrectAction>()->SetEnabled(false);
    RunFrames(5);
    EXPECT_EQ(Widget<Image>(2, "Revival/Ring").fillAmount(), 0.4f);
    EXPECT_THAT(TextsOf(2), Contains("Recovering"));
    EXPECT_EQ(Widget<UiGroup>(1, "Revival").opacity(), 0);
}

TEST_F(Hud, HidingItLeavesNothingOnScreenAndShowingItBringsAllBack) {
    Begin({.gadget = eGadgetType::Sword});
    const std::vector<std::string> before = TextsOf(0);
    Configure::SetHideHud(true);
    RunFrames(2);
    EXPECT_THAT(TextsOf(0), IsEmpty());
    EXPECT_FALSE(Widget<Image>(0, "Arms/Right/Gadget/Icon").isActiveAndEnabled());

    Configure::SetHideHud(false);
    RunSeconds(0.5f);
    // The whole list is compared, so a missing text, an extra one or a changed order fails.
    EXPECT_EQ(TextsOf(0), before);
    EXPECT_EQ(Widget<UiGroup>(0, "Arms/Right/Gadget").opacity(), 1);
}

TEST_F(Hud, VictoryMarksCarryOverFromRoundToRound) {
    const auto marks = [](int slot) {
        std::vector<std::string> states;
        for (const auto& mark :
             Widget<UIVictoryCounter>(slot, "Readout/Card/Victories").object().GetComponentsInChildren<Animator>()) {
            states.push_back(mark->stateName());
        }
        return states;
    };
    Begin({.wins = 3});
    // A match to three wins has three marks, but they are not shown before the first win.
    EXPECT_THAT(marks(0), IsEmpty());
    fighter(1).Kill();
    RunFrames(2);
    EXPECT_THAT(marks(0), ElementsAre("victory", "", ""));

    // The next round is loaded as a scene, so the fighter is fetched anew below. The count of wins
    // has to survive that load.
    AwaitScene();
    AwaitFight();
    fighter(1).Kill();
    RunFrames(2);
    // The earlier win now rests in the state "visible", and the mark just won plays "victory".
    EXPECT_THAT(marks(0), ElementsAre("visible", "victory", ""));
    EXPECT_THAT(marks(1), IsEmpty());
}

TEST_F(Hud, ThePracticePanelSumsOneAttackersCombo) {
    Begin({});
    // The panel is not part of an ordinary battle, so it is instantiated here and pointed at the
    // fighter whose damage it sums.
    const Ref<SceneObject> panel = Instantiate(LoadTemplate("battle/hud/practice_panel"));
    panel->GetComponentInChildren<UIPracticeDamage>()->SetBody(fighter(1));
    const Ref<Transform> claw = SceneObject::Create("Claw")->transform();
    const Ref<Transform> pebble = SceneObject::Create("Pebble")->transform();
    RunFrames(1);

    // The claw's hits add up to 2.0 + 3.5 = 5.5. The pebble's 0.05 between them is left out of the
    // sum and does not break the combo.
    for (const auto& [damage, attacker] : {std::pair{2.0f, claw}, {0.05f, pebble}, {3.5f, claw}}) {
        fighter(1).AddDamage(damage, false, attacker);
        RunSteps(4);
    }
    EXPECT_TRUE(IsTextVisible("5.5"));
    // The claw's two hits were eight steps apart and still counted as one combo. With these ten
    // steps the gap grows to 14, which ends it, so the next hit shows 1.5 and not 7.0.
    RunSteps(10);
    fighter(1).AddDamage(1.5f, false, claw);
    RunFrames(1);
    EXPECT_TRUE(IsTextVisible("1.5"));
    RunSeconds(2);
    EXPECT_TRUE(IsTextVisible("0.0"));
}

class HudInLanguage : public Hud, public testing::WithParamInterface<AvailableLanguage> {
protected:
    // Goes through a narrow, a medium and a wide screen, with two frames for the layout after each
    // change. The screen is left at the widest size for whatever follows. The name of the moment
    // appears in the message of a failure.
    void ExpectReadable(std::string_view moment) {
        for (const int width : {720, 960, 1260}) {
            Screen::SetResolution(width, 540);
            RunFrames(2);
            EXPECT_THAT(FindTextFaults(), IsEmpty()) << moment << ", " << width << " wide";
        }
    }
};

TEST_P(HudInLanguage, EverySignReadsWholeFromNarrowToWide) {
    // Set before the scene loads, so that the signs are in this language from the start.
    LocalizationData::Entity()->ChangeLanguage(GetParam());
    Enter({.fighters = 4, .wins = 2, .seconds = 300});
    RunSeconds(1.5f);
    ExpectReadable("ready");
    AwaitFight();
    // A number of two digits makes a longer sign than the first waves do.
    UIReady::Instance()->ShowWave(12);
    RunSeconds(0.4f);
    ExpectReadable("wave");
    AwaitFight();

    TurnOver(fighter(0));
    // Four digits make the percentage as wide as this test takes it, while the overturned fighter
    // brings up the stand-up hint.
    fighter(1).SetDamageCount(1234);
    RunSeconds(1);
    ExpectReadable("fight");

    UIPause::Instance()->TogglePause();
    RunSeconds(0.5f);
    ExpectReadable("pause");
    // The second toggle ends the pause, so that the battle runs again for the steps after it.
    UIPause::Instance()->TogglePause();

    // Sets the verdicts by hand, without waiting for a battle to produce them, so that they can be
    // measured together. Slots 2 and 3 are on opposite sides, so the same winner is a win in one
    // view and a loss in the other.
    hud(0).SetTimeup(true);
    hud(1).SetKO(eTEAM_ID::P1, true);
    hud(2).SetWinLose(eTEAM_ID::P0);
    hud(3).SetWinLose(eTEAM_ID::P0);
    RunSeconds(0.5f);
    ExpectReadable("verdicts");

    // These two make up the opposing team, so the round ends and the result appears.
    fighter(1).Kill();
    fighter(3).Kill();
    RunSeconds(1.5f);
    ExpectReadable("result");
}

// Makes one test for each language and names it after the enumerator, so a failure shows the
// language instead of an index.
INSTANTIATE_TEST_SUITE_P(All, HudInLanguage, testing::ValuesIn(EnumValues<AvailableLanguage>()),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

}  // namespace
}  // namespace zentrox
