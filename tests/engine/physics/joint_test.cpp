#include "engine/physics/contact.h"
#include "engine/scene/scenes.h"
#include "tests/engine/physics/trial.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using namespace rigs;

class JointTest : public EngineTest {
protected:
    /// Returns the widest joint gap seen.
    float RunAwake(Ref<RigidBody> body, int steps) {
        float worst = 0;
        for (int step = 0; step < steps; ++step) {
            body->Wake();
            RunSteps(1);
            worst = std::max(worst, Physics::stats().worstJointGap);
        }
        return worst;
    }

    /// Degrees by which a link has turned about x from pointing along z.
    static float PitchOf(Ref<RigidBody> link) {
        return SignedAngle(Vector3::forward, link->rotation() * Vector3::forward, Vector3::right);
    }
};

TEST_F(JointTest, ADriveDeflectsAsItsSpringSays) {
    constexpr float kDeflection = 0.05f;  // radians
    for (float spring = 1; spring < 2e8f; spring *= 10) {
        const float mass = spring * kDeflection / (9.81f * 0.5f * std::cos(kDeflection));
        const Ref<RigidBody> link = MakeLink({}, {}, 1, mass);
        Pin(link, nullptr, {spring, spring / 5});
        RunAwake(link, 150);
        EXPECT_NEAR(PitchOf(link) * kDegToRad / kDeflection, 1, 0.01f) << "spring " << spring;
        DestroyNow(link->object());
    }
}

TEST_F(JointTest, DrivesReachTheInverseOfTheirTargets) {
    const Quaternion rest = Quaternion::Euler(10, 70, 0);
    const Quaternion wanted = Quaternion::Euler(-40, 130, 25);
    const Ref<RigidBody> base = MakeCrate({0, -5, 0});
    base->SetKinematic(true);
    base->transform().SetEulerAngles({0, 20, 30});
    const Ref<RigidBody> link = MakeLink({}, rest, 1, 1);
    const Ref<Joint> joint = Pin(link, base, {1e5f, 1e3f});
    joint->Edit().targetRotation = wanted.inverse() * rest;

    const Ref<RigidBody> slider = MakeCrate({10, 0, 0});
    JointSettings& slide = slider->object().AddComponent<SixAxisJoint>()->Edit();
    slide.axis = Vector3::forward;
    slide.yMotion = slide.zMotion = AxisMotion::Locked;
    slide.xDrive = {500, 50};
    slide.targetPosition = {2, 0, 0};

    RunSeconds(2);
    EXPECT_LT(Angle(link->rotation(), wanted), 0.5f);
    EXPECT_THAT(slider->position(), IsNear({10, 0, -2}, 0.01f));
}

TEST_F(JointTest, SettingsWrittenThroughTheFieldsTakeHoldAsAnEditDoes) {
    const Ref<RigidBody> slider = MakeCrate({});
    slider->SetUseGravity(false);
    const Ref<Joint> joint = slider->object().AddComponent<SixAxisJoint>();
    joint->Edit().yMotion = joint->Edit().zMotion = AxisMotion::Locked;
    joint->Edit().xDrive = {500, 50};
    RunSeconds(1);

    // As an animation writes: through the field list, then a word that it did.
    const FieldList fields = joint->fieldList();
    *fields.Find("targetPosition")->As<Vector3>() = {-2, 0, 0};
    joint->NotifyFieldsChanged();
    RunSeconds(2);
    EXPECT_THAT(slider->position(), IsNear({2, 0, 0}, 0.01f));

    joint->Edit().targetPosition = {};
    RunSeconds(2);
    EXPECT_THAT(slider->position(), IsNear({}, 0.01f));
}

TEST_F(JointTest, LimitsHoldTenLinkMasses) {
    struct Case {
        const char* name;
        Vector3 axis;
        std::array<AxisMotion, 3> motions;
        float pitch;
    };
    using enum AxisMotion;
    const Case cases[] = {{"low x", Vector3::right, {Limited, Locked, Locked}, 20},
                          {"high x", Vector3::left, {Limited, Locked, Locked}, 50},
                          {"z as a hinge", Vector3::forward, {Locked, Locked, Limited}, 35},
                          {"z beside a free y", Vector3::forward, {Locked, Free, Limited}, 35},
                          {"cone", Vector3::forward, {Free, Limited, Limited}, 35}};
    for (const Case& test : cases) {
        const Ref<RigidBody> link = MakeLink({}, {}, 1, 0.4f);
        JointSettings& settings = Pin(link, nullptr)->Edit();
        settings.axis = test.axis;
        settings.angularXMotion = test.motions[0];
        settings.angularYMotion = test.motions[1];
        settings.angularZMotion = test.motions[2];
        settings.lowAngularXLimit = -20;
        settings.highAngularXLimit = 50;
        settings.angularYLimit = 10;
        settings.angularZLimit = 35;
        const Ref<RigidBody> load = MakeLink({0, 0, 1}, {}, 1, 4, link->transform());
        load->object().AddComponent<FixedJoint>()->SetConnectedBody(link);

        EXPECT_LT(RunAwake(link, 150), 0.02f) << test.name;
        EXPECT_NEAR(PitchOf(link), test.pitch, 1) << test.name;
        EXPECT_NEAR(PitchOf(load), test.pitch, 1.5f) << test.name;
        DestroyNow(link->object());
    }
}

TEST_F(JointTest, ALinearLimitIsATetherAndItsSpringGives) {
    for (const auto& [spring, drop] : {std::pair(0.0f, 2.0f), std::pair(9.81f, 3.0f)}) {
        const Ref<RigidBody> ball = MakeBall({});
        JointSettings& settings = ball->object().AddComponent<SixAxisJoint>()->Edit();
        settings.SetLinearMotion(AxisMotion::Limited);
        settings.linearLimit = 2;
        settings.linearLimitSpring = {spring, 5};
        RunAwake(ball, 250);
        EXPECT_NEAR(ball->position().y, -drop, 0.02f);
        DestroyNow(ball->object());
    }
}

TEST_F(JointTest, MovingLimitsSwingAWeaponThroughZeroAndPastEachOther) {
    const Ref<RigidBody> weapon = MakeLink({}, {}, 4, 4);
    weapon->SetUseGravity(false);
    weapon->SetAngularDrag(5);
    const Ref<Joint> grip = Pin(weapon, nullptr);
    grip->Edit().SetAngularMotion(AxisMotion::Locked);
    grip->Edit().angularXMotion = AxisMotion::Limited;

    const std::array<float, 3> cases[] = {{40, 45, -42.5f}, {-60, -60, 60}, {30, -10, -10}, {0, 0, 0}};
    for (const auto& [low, high, pitch] : cases) {
        grip->Edit().lowAngularXLimit = low;
        grip->Edit().highAngularXLimit = high;
        RunSteps(25);
        EXPECT_NEAR(PitchOf(weapon), pitch, 3) << low << " to " << high;
    }
}

TEST_F(JointTest, AChainSwingsAHundredTimesItsLinkMassAndSettles) {
    Ref<RigidBody> last;
    for (int i = 0; i < 10; ++i) {
        const Ref<RigidBody> link = MakeLink({0, 0, static_cast<float>(i)}, {}, 1, i == 9 ? 40 : 0.4f);
        Pin(link, last);
        last = link;
    }
    EXPECT_LT(RunAwake(last, 150), 0.08f);
    EXPECT_LT(last->position().z, -5);
    EXPECT_LT(RunAwake(last, 600), 0.08f);

    for (const Ref<RigidBody>& link : Scenes::FindAll<RigidBody>()) {
        link->SetDrag(0.5f);
    }
    RunSeconds(30);
    for (const Ref<RigidBody>& link : Scenes::FindAll<RigidBody>()) {
        EXPECT_LT(link->velocity().magnitude(), 0.2f);
    }
}

TEST_F(JointTest, AProjectedChainNeverEndsAStepFurtherApartThanItsDistance) {
    struct Case {
        JointProjection projection;
        bool tipFirst;  ///< the joints take hold from the tip up, as a chain's do when its root link is joined again
    };
    for (const auto [projection, tipFirst] :
         {Case{JointProjection::None, false}, Case{JointProjection::Position, false},
          Case{JointProjection::Position, true}}) {
        SCOPED_TRACE(testing::Message() << EnumName(projection) << (tipFirst ? ", joined from the tip" : ""));
        const Ref<RigidBody> anchor = MakeLink({0, 0, -1}, {}, 1, 1);
        anchor->SetKinematic(true);
        std::vector<Ref<RigidBody>> links = {anchor};
        for (int i = 0; i < 3; ++i) {
            links.push_back(MakeLink({0, 0, static_cast<float>(i)}, {}, 1, 0.4f));
        }
        for (int i = 1; i < 4; ++i) {
            const int link = tipFirst ? 4 - i : i;
            JointSettings& settings = Pin(links[link], links[link - 1])->Edit();
            settings.projectionMode = projection;
            settings.projectionDistance = 0.05f;
        }
        RunSteps(5);

        // Far faster than the solver closes a joint.
        anchor->transform().SetPosition({0, 3, -1});
        RunSteps(1);
        if (projection == JointProjection::None) {
            EXPECT_GT(Physics::stats().worstJointGap, 1);
        } else {
            EXPECT_LE(Physics::stats().worstJointGap, 0.051f);
            EXPECT_GT(links.back()->position().y, 2);
        }
        for (const Ref<RigidBody>& body : Scenes::FindAll<RigidBody>()) {
            DestroyNow(body->object());
        }
    }
}

TEST_F(JointTest, AHeldTipSharesItsChainsStretchAlongTheChain) {
    // A winch's chain, joined head first, its head hooked in a wall, pulled taut by 0.4 of a link past its length.
    constexpr float kStretch = 0.4f;
    for (const bool closesChain : {false, true}) {
        SCOPED_TRACE(closesChain ? "the hold closes the chain" : "a plain hold");
        const Ref<RigidBody> root = MakeLink({0, 0, -1}, {}, 1, 1);
        root->SetKinematic(true);
        std::vector<Ref<RigidBody>> links = {root};
        // The first link is short, as a winch's is: a gap is measured against its body's length.
        float z = 0;
        for (const float length : {0.25f, 1.0f, 1.0f, 1.0f}) {
            links.push_back(MakeLink({0, 0, z}, {}, length, 0.4f));
            z += length;
        }
        for (int link = 4; link > 0; --link) {
            JointSettings& settings = Pin(links[link], links[link - 1])->Edit();
            settings.projectionMode = JointProjection::Position;
            settings.projectionDistance = 0.02f;
        }
        // A claw beside the chain, as beside a held gadget, must go where its link goes.
        JointSettings& claw = Pin(MakeLink({0, 1, links[3]->position().z}, {}, 1, 0.4f), links[3])->Edit();
        claw.projectionMode = JointProjection::Position;
        claw.projectionDistance = 0.02f;
        const Ref<RigidBody> wall = MakeLink({0, 0, z}, {}, 1, 1000);
        wall->SetKinematic(true);
        const Ref<Joint> hold = Pin(links.back(), wall);
        hold->Edit().anchor = {0, 0, 1};
        hold->Edit().closesChain = closesChain;
        RunSteps(5);

        root->transform().SetPosition({0, 0, -1 - kStretch});
        const float worst = RunAwake(links.back(), 20);
        const float slip = Distance(links.back()->transform().PointToWorld({0, 0, 1}), wall->position());
        if (closesChain) {
            // Four joints of the chain take the stretch, each by its length; the hold none of it.
            EXPECT_LE(worst, 0.15f);
            EXPECT_LT(slip, 0.01f);
        } else {
            EXPECT_GT(worst, kStretch / 2);
        }
        for (const Ref<RigidBody>& body : Scenes::FindAll<RigidBody>()) {
            DestroyNow(body->object());
        }
    }
}

TEST_F(JointTest, ALoopClosedWithinOneTreeSharesItsStretchAlongBothSides) {
    // Two arms hang from the ends of a long skull, as a creature's do from a deer's, toward each other: a weapon at
    // the end of the short one is held by the claw of the long one, 0.5 past what the arms reach. Where the long arm
    // is a stranger's, as a hooked winch's rival is, the stranger is not moved.
    constexpr float kSpan = 5.5f;
    constexpr float kStretch = 0.5f;
    constexpr float kProjection = 0.02f;
    const Quaternion back = Quaternion::Euler(0, 180, 0);
    for (const bool ownTree : {true, false}) {
        SCOPED_TRACE(ownTree ? "both arms on one skull" : "the long arm a stranger's");
        const auto projected = [](Ref<RigidBody> body, Ref<RigidBody> to) {
            const Ref<Joint> joint = Pin(body, to);
            joint->Edit().projectionMode = JointProjection::Position;
            joint->Edit().projectionDistance = kProjection;
            return joint;
        };
        // What the chains hang from stands apart from them, so that nothing but joints meet.
        const Ref<RigidBody> root = MakeLink({0, 3, 0}, {}, 1, 1);
        root->SetKinematic(true);
        const Ref<RigidBody> skull = MakeLink({0, 0, 0}, {}, kSpan, 20);
        projected(skull, root);
        const Ref<RigidBody> shortArm = MakeLink({0, 1, 0}, {}, 1, 0.4f);
        projected(shortArm, skull);
        const Ref<RigidBody> weapon = MakeLink({0, 1, 1}, {}, 1, 0.4f);
        projected(weapon, shortArm);

        Ref<RigidBody> claw = skull;
        if (!ownTree) {
            claw = MakeLink({0, -3, kSpan}, {}, 1, 20);
            claw->SetKinematic(true);
        }
        std::vector<Ref<Joint>> longArm;
        for (int link = 0; link < 3; ++link) {
            const Ref<RigidBody> next = MakeLink({0, 1, kSpan - static_cast<float>(link)}, back, 1, 0.4f);
            longArm.push_back(projected(next, claw));
            claw = next;
        }
        const Ref<Joint> hold = Pin(weapon, claw);
        JointSettings& settings = hold->Edit();
        settings.anchor = {0, 0, 1};
        settings.autoConnectedAnchor = false;
        settings.connectedAnchor = {0, 0, 1};
        settings.closesChain = true;

        float worst = 0;
        float longArmGap = 0;
        for (int step = 0; step < 20; ++step) {
            weapon->Wake();
            RunSteps(1);
            worst = std::max(worst, Physics::stats().worstJointGap);
            for (const Ref<Joint>& joint : longArm) {
                const float gap = Distance(joint->body()->SimulatedPoint(joint->settings().anchor),
                                           joint->connectedBody()->SimulatedPoint(joint->settings().connectedAnchor));
                longArmGap = std::max(longArmGap, gap);
            }
        }
        const float slip =
            Distance(weapon->SimulatedPoint(settings.anchor), claw->SimulatedPoint(settings.connectedAnchor));
        EXPECT_LT(slip, 0.01f);
        if (ownTree) {
            // The five links of both arms take a tenth each, 0.16 at most as the skull swings. Shared up to the skull
            // alone, the long arm's claw was left behind by the skull's share, most of the stretch: 0.39.
            EXPECT_LT(worst, 0.2f);
            EXPECT_GT(longArmGap, kStretch / 10);
        } else {
            EXPECT_LE(longArmGap, kProjection + 0.001f);
        }
        for (const Ref<RigidBody>& body : Scenes::FindAll<RigidBody>()) {
            DestroyNow(body->object());
        }
    }
}

TEST_F(JointTest, AJointProjectedInRotationNeverEndsAStepFurtherPastItsLimitsThanItsAngle) {
    struct Case {
        const char* name;
        Vector3 turnAxis;  ///< of the sudden turn of the base
        float limit;       ///< the most degrees that the limits let the link stay turned from its base
        void (*limitJoint)(JointSettings&);
    };
    const Case cases[] = {
        {"locked", Vector3::up, 0, [](JointSettings& joint) { joint.SetAngularMotion(AxisMotion::Locked); }},
        {"cone", Vector3::up, 30,
         [](JointSettings& joint) {
             joint.angularXMotion = AxisMotion::Locked;
             joint.angularYMotion = joint.angularZMotion = AxisMotion::Limited;
             joint.angularYLimit = joint.angularZLimit = 30;
         }},
        {"hinge, across it", Vector3::up, 45,
         [](JointSettings& joint) {
             joint.SetAngularMotion(AxisMotion::Locked);
             joint.angularZMotion = AxisMotion::Limited;
             joint.angularZLimit = 45;
         }},
        {"twist", Vector3::right, 20,
         [](JointSettings& joint) {
             joint.SetAngularMotion(AxisMotion::Locked);
             joint.angularXMotion = AxisMotion::Limited;
             joint.lowAngularXLimit = -20;
             joint.highAngularXLimit = 20;
         }},
    };
    constexpr float kProjectionAngle = 10;
    constexpr float kTolerance = 0.5f;

    for (const Case& test : cases) {
        for (const JointProjection projection : {JointProjection::Position, JointProjection::PositionAndRotation}) {
            SCOPED_TRACE(testing::Message() << test.name << ", " << EnumName(projection));
            const Ref<RigidBody> base = MakeLink({0, 0, -1}, {}, 1, 1);
            base->SetKinematic(true);
            const Ref<RigidBody> link = MakeLink({}, {}, 1, 0.4f);
            link->SetUseGravity(false);
            JointSettings& settings = Pin(link, base)->Edit();
            test.limitJoint(settings);
            settings.projectionMode = projection;
            settings.projectionAngle = kProjectionAngle;
            settings.projectionDistance = 0.01f;
            RunSteps(5);

            // Far faster than the solver turns a link back.
            base->transform().SetRotation(Quaternion::AngleAxis(120, test.turnAxis));
            RunSteps(1);
            const float past = Angle(base->rotation(), link->rotation()) - test.limit;
            if (projection == JointProjection::Position) {
                EXPECT_GT(past, 2 * kProjectionAngle);
            } else {
                EXPECT_LE(past, kProjectionAngle + kTolerance);
                EXPECT_LE(Physics::stats().worstJointGap, 0.0101f);
            }
            for (const Ref<RigidBody>& body : Scenes::FindAll<RigidBody>()) {
                DestroyNow(body->object());
            }
        }
    }
}

class BreakWatcher : public Component, public JointBreakListener {
public:
    void OnJointBreak(Joint&, float force) override { forces.push_back(force); }

    std::vector<float> forces;
};

TEST_F(JointTest, AJointBreaksOnTheSizeOfItsForceWhateverTheDirection) {
    const Ref<RigidBody> ball = MakeBall({});
    ball->SetUseGravity(false);
    const Ref<BreakWatcher> watcher = ball->object().AddComponent<BreakWatcher>();
    const Ref<Joint> joint = Pin(ball, nullptr);
    joint->Edit().breakForce = 6500;
    const Vector3 diagonal = Vector3::one.normalized();

    ball->AddForce(diagonal * 6400);
    RunSteps(1);
    ASSERT_TRUE(joint);
    EXPECT_THAT(joint->currentForce(), IsNear(diagonal * -6400, 10));

    ball->AddForce(diagonal * 6600);
    RunSteps(1);
    EXPECT_FALSE(joint);
    EXPECT_THAT(watcher->forces, testing::ElementsAre(testing::FloatNear(6600, 10)));
}

// A claw's hold is torn in the step in which its arm's projection snaps the claw back: the hold must neither pull the
// claw's load along nor count as a joint left open.
TEST_F(JointTest, AJointTornInAStepNeitherProjectsNorStandsOpen) {
    for (const JointProjection projection : {JointProjection::None, JointProjection::Position}) {
        SCOPED_TRACE(EnumName(projection));
        const Ref<RigidBody> shoulder = MakeLink({0, 0, -1}, {}, 1, 1);
        shoulder->SetKinematic(true);
        const Ref<RigidBody> claw = MakeLink({}, {}, 1, 0.4f);
        JointSettings& arm = Pin(claw, shoulder)->Edit();
        arm.projectionMode = JointProjection::Position;
        arm.projectionDistance = 0.05f;
        const Ref<RigidBody> held = MakeLink({0, 0, 1}, {}, 1, 0.4f);
        const Ref<Joint> hold = Pin(held, claw);
        JointSettings& holding = hold->Edit();
        holding.breakForce = 200;
        holding.projectionMode = projection;
        holding.projectionDistance = 0.05f;
        RunSteps(5);
        ASSERT_TRUE(hold);

        // Far faster than the solver closes a joint, and far harder than the hold bears.
        shoulder->transform().SetPosition({0, 3, -1});
        RunSteps(1);
        EXPECT_FALSE(hold);
        EXPECT_LE(Physics::stats().worstJointGap, 0.051f);
        EXPECT_GT(claw->position().y, 2.5f);
        EXPECT_LT(held->position().y, 2);
        for (const Ref<RigidBody>& body : Scenes::FindAll<RigidBody>()) {
            DestroyNow(body->object());
        }
    }
}

TEST_F(JointTest, AFlungHolderIsDrawnAfterItsChainOrTearsAHoldThatCannotBearIt) {
    // A winch's chain of three links, its head held by a wall or by a rival's body, and the creature that holds it
    // thrown off along the chain in one step, or what it holds carried off: the chain gives a little, the holder is
    // drawn after it for the rest, and a hold that cannot bear the pull that takes is torn in that step instead. No
    // joint is left standing open.
    struct Case {
        const char* name;
        float fling;     ///< units, along the chain: the holder back, or what it holds on
        bool carried;    ///< what is held is carried off, rather than the holder thrown
        bool breakable;  ///< at 6500, on a rival of the holder's weight; else on a wall
        bool holds;
        float holderAt;  ///< z at the end of that step, from -2
    };
    const Case cases[] = {
        {"thrown from a wall", 3, false, false, true, -2},
        {"wall carried off", 3, true, false, true, 1},
        {"thrown a little from a rival", 0.05f, false, true, true, -2.05f},
        {"thrown from a rival", 3, false, true, false, -5},
        {"rival carried off", 3, true, true, false, -2},
    };
    constexpr float kBreakForce = 6500;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Ref<RigidBody> holder = MakeLink({0, 0, -2}, {}, 1, 100);
        std::vector<Ref<RigidBody>> links = {holder};
        for (int link = 0; link < 3; ++link) {
            links.push_back(MakeLink({0, 0, static_cast<float>(link - 1)}, {}, 1, 1));
            JointSettings& settings = Pin(links.back(), links[links.size() - 2])->Edit();
            settings.autoConnectedAnchor = false;
            settings.connectedAnchor = {0, 0, 1};
            settings.projectionMode = JointProjection::Position;
            settings.projectionDistance = 0.02f;
        }
        const Ref<RigidBody> held = MakeLink({0, 0, 2}, {}, 1, 100);
        held->SetKinematic(!test.breakable);
        for (const Ref<RigidBody>& body : Scenes::FindAll<RigidBody>()) {
            body->SetUseGravity(false);
        }
        const Ref<BreakWatcher> watcher = links.back()->object().AddComponent<BreakWatcher>();
        const Ref<Joint> hold = Pin(links.back(), held);
        hold->Edit().anchor = {0, 0, 1};
        hold->Edit().closesChain = true;
        hold->Edit().breakForce = test.breakable ? kBreakForce : kUnlimitedForce;
        RunSteps(5);
        ASSERT_TRUE(hold);
        ASSERT_LT(Physics::stats().worstJointGap, 0.01f);

        if (test.carried) {
            held->transform().SetPosition({0, 0, 2 + test.fling});
        } else {
            holder->transform().SetPosition({0, 0, -2 - test.fling});
        }
        links.back()->Wake();
        RunSteps(1);
        EXPECT_EQ(static_cast<bool>(hold), test.holds);
        ASSERT_EQ(watcher->forces.size(), test.holds ? 0u : 1u);
        if (!test.holds) {
            EXPECT_GT(watcher->forces[0], kBreakForce);
        }
        // Each joint is let open by its projection's distance and by its share of what the chain gives.
        EXPECT_LE(Physics::stats().worstJointGap, 0.08f);
        EXPECT_NEAR(holder->position().z, test.holderAt, 0.25f);
        for (const Ref<RigidBody>& body : Scenes::FindAll<RigidBody>()) {
            DestroyNow(body->object());
        }
    }
}

TEST_F(JointTest, AJointFromContentScalesWithItsObjectsAndLetsGoOfALostBody) {
    const Ref<SceneObject> hook = Spawn(R"({"components": {"RigidBody": {"kinematic": true}}, "children": {"Bob": {
        "position": [0, -2, 0], "components": {"SixAxisJoint": {"connectedBody": "..", "anchor": [0, 1, 0],
        "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked"}}}}})");
    const Ref<RigidBody> bob = hook->transform().Find("Bob")->GetComponent<RigidBody>();
    hook->transform().SetLocalScale({2, 2, 2});
    RunSeconds(1);
    EXPECT_THAT(bob->position(), IsNear({0, -4, 0}, 0.01f));

    bob->transform().SetParent(nullptr);
    DestroyNow(hook);
    RunSeconds(1);
    EXPECT_LT(bob->position().y, -8);
}

TEST_F(JointTest, FightersKeepTheirJointsClosed) {
    MakeMeshFloor(20, 6);
    const std::pair<int, Armament> cases[] = {
        {2, Armament::Weapon}, {2, Armament::HeldByRival}, {1, Armament::TwoHandedWeapon}};
    for (const auto& [count, armament] : cases) {
        const Ref<SceneObject> trial = MakeTrial(count, armament);
        const Ref<RigidBody> shell = trial->GetComponentInChildren<RigidBody>();
        EXPECT_LT(RunAwake(shell, 250), 0.08f) << ToInt(armament);
        EXPECT_GT(shell->position().y, 0) << ToInt(armament);
        DestroyNow(trial);
    }
}

TEST_F(JointTest, TwoFightsAgreeBitForBit) {
    MakeFloor();
    const auto fight = [this] {
        const Ref<SceneObject> trial = MakeTrial(3, Armament::Weapon);
        RunFrames(180);
        std::vector<Vector3> positions;
        for (const Ref<RigidBody>& body : trial->GetComponentsInChildren<RigidBody>()) {
            positions.push_back(body->position());
        }
        DestroyNow(trial);
        return positions;
    };
    const std::vector<Vector3> first = fight();
    EXPECT_EQ(fight(), first);
}

}  // namespace
}  // namespace zentrox
