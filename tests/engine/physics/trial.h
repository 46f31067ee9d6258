/*
 * Sets up a ring of jointed fighters and drives them from the physics step. MakeTrial creates and
 * builds all fighters first and arms them in a second pass, since both ways of arming need
 * finished bodies. Build fills the shell, shoulders and hands that the later calls and OnStep rely
 * on. From then on OnStep moves a fighter by forces, joint targets and joint limits, without
 * setting poses.
 */
#pragma once

#include "tests/engine/physics/rigs.h"

namespace zentrox::rigs {

enum class Armament { None, Weapon, HeldByRival, TwoHandedWeapon };

/// A stand-in for a creature, built as one is: a shell with eight legs and two arms of five driven links each. It
/// shoves toward the middle of the ring and back, swinging its arms, and shifts its weight in every step.
class TrialFighter : public Component {
public:
    static constexpr float kLinkLength = 0.8f;
    static constexpr float kLinkMass = 0.4f;

    void Build(int index) {
        _phase = static_cast<float>(index);
        // Must come before any limb, because AddLimb starts its chain at the shell.
        _shell = object().AddComponent<RigidBody>();
        _shell->SetMass(4);
        _shell->SetInterpolate(true);
        object().AddComponent<BoxCollider>()->SetSize({2.4f, 0.8f, 2});

        for (const float side : {-1.0f, 1.0f}) {
            for (const float leg : {0.0f, 1.0f, 2.0f, 3.0f}) {
                // The roots lie at z = 0.75, 0.25, -0.25 and -0.75, and the legs fan out at yaws
                // of 57, 79, 101 and 123 degrees, mirrored on the other side. The links of a leg
                // pitch by -23, 3, 29, 55 and 81 degrees.
                AddLimb({side * 1.2f, 0, 0.75f - leg / 2}, side * (57 + 22 * leg), -23, 26);
            }
            const std::vector<Ref<Joint>> arm = AddLimb({side * 0.8f, 0, 1}, side * 5, 0, 0);
            _shoulders.push_back(arm.front());
            _hands.push_back(arm.back()->body());
        }

        // Links overlap where they are pinned, so the parts of one fighter must not collide with
        // each other. This covers the colliders that exist now; a weapon taken later is not among
        // them.
        const std::vector<Ref<Collider>> parts = GetComponentsInChildren<Collider>();
        for (const Ref<Collider>& one : parts) {
            for (const Ref<Collider>& other : parts) {
                one->Ignore(*other);
            }
        }
    }

    /// A weapon of ten hand masses, swung by moving its limits.
    void TakeWeapon(bool twoHanded) {
        const Transform& hand = _hands[0]->transform();
        const Quaternion across = transform().rotation() * Quaternion::Euler(0, twoHanded ? 90 : 0, 0);
        const Ref<RigidBody> weapon = MakeLink(FingertipOf(0), across, 4, 10 * kLinkMass, &_hands[0]->transform());
        _grip = Pin(weapon, hand.GetComponent<RigidBody>());
        // Locks all turning first, then frees the x axis within limits. In the other order the
        // lock would undo the limits.
        _grip->Edit().SetAngularMotion(AxisMotion::Locked);
        _grip->Edit().angularXMotion = AxisMotion::Limited;
        if (twoHanded) {
            // The weapon lies across both hands. Straight after Build the fingertips are about 2.3
            // apart, so the second pin lands about 2.3 along its length of 4.
            Pin(weapon, _hands[1])->Edit().anchor = weapon->transform().PointToLocal(FingertipOf(1));
        }
    }

    /// Pins a fingertip to the rival's shell, from wherever it is now.
    void Grab(const TrialFighter& rival) { Pin(_hands[0], rival._shell)->Edit().anchor = {0, 0, kLinkLength}; }

protected:
    void OnStep() override {
        constexpr float kShove = 200;
        _age += Time::delta();
        const Vector3 inward = ProjectOnPlane(-_shell->position(), Vector3::up).normalized();
        // The sine stays above -0.6 for about 70% of its cycle, so the inward shove outweighs the
        // outward one.
        _shell->AddForce(inward * (std::sin(_age * 1.3f) > -0.6f ? kShove : -kShove));
        _shell->SetCenterOfMass({0.2f * std::sin(_age), -0.3f, 0});

        // The phase is the fighter's index, which keeps neighbours from swinging in unison.
        const float time = _age + _phase;
        for (const Ref<Joint>& shoulder : _shoulders) {
            shoulder->Edit().targetRotation =
                Quaternion::Euler(17 - 23 * std::sin(time * 3), 50 * std::sin(time * 5), 0);
        }
        if (_grip) {
            // A window 20 degrees wide slides back and forth and carries the weapon along: at a
            // sine of 1 it spans 35 to 55 degrees.
            _grip->Edit().lowAngularXLimit = 45 * std::sin(time * 4) - 10;
            _grip->Edit().highAngularXLimit = 45 * std::sin(time * 4) + 10;
        }
    }

private:
    Vector3 FingertipOf(int hand) const { return _hands[hand]->transform().PointToWorld({0, 0, kLinkLength}); }

    // Returns the joints from the root outwards. Each link hangs under the one before it and
    // starts at its far end; the yaw stays fixed while the pitch grows by `bend` per link.
    std::vector<Ref<Joint>> AddLimb(Vector3 root, float yaw, float pitch, float bend) {
        std::vector<Ref<Joint>> joints;
        Ref<RigidBody> previous = _shell;
        Vector3 position = transform().PointToWorld(root);
        for (int i = 0; i < 5; ++i, pitch += bend) {
            const Quaternion rotation = transform().rotation() * Quaternion::Euler(pitch, yaw, 0);
            const Ref<RigidBody> link = MakeLink(position, rotation, kLinkLength, kLinkMass, &previous->transform());
            link->SetInterpolate(true);
            joints.push_back(Pin(link, previous, {1900, 40}));
            position += rotation * Vector3{0, 0, kLinkLength};
            previous = link;
        }
        return joints;
    }

    Ref<RigidBody> _shell;
    std::vector<Ref<Joint>> _shoulders;
    // The last link of each arm, the one on the negative x side first.
    std::vector<Ref<RigidBody>> _hands;
    // Null until TakeWeapon, and OnStep then skips the swing.
    Ref<Joint> _grip;
    float _phase = 0;
    float _age = 0;
};

/// Stands fighters in a ring, facing its middle. Returns the object that holds them.
inline Ref<SceneObject> MakeTrial(int count, Armament armament) {
    const Ref<SceneObject> trial = MakeObject({});
    // The ring grows with the crowd: 5 fighters still get 10, 6 get 10.2. Fighters that hold each
    // other stand at 3.1, within reach.
    const float radius = armament == Armament::HeldByRival ? 3.1f : std::max(10.0f, 1.7f * static_cast<float>(count));
    std::vector<Ref<TrialFighter>> fighters;
    for (int i = 0; i < count; ++i) {
        const Quaternion facing = Quaternion::Euler(0, 360.0f * static_cast<float>(i) / static_cast<float>(count), 0);
        const Vector3 place = facing * Vector3{armament == Armament::HeldByRival ? 0.3f : 0, 2.2f, -radius};
        fighters.push_back(MakeObject(place, facing, trial->transform())->AddComponent<TrialFighter>());
        fighters.back()->Build(i);
    }

    for (int i = 0; i < count; ++i) {
        if (armament == Armament::HeldByRival) {
            // The remainder closes the chain: of three fighters, the last grabs the first.
            fighters[i]->Grab(*fighters[(i + 1) % count]);
        } else if (armament != Armament::None) {
            fighters[i]->TakeWeapon(armament == Armament::TwoHandedWeapon);
        }
    }
    return trial;
}

}  // namespace zentrox::rigs
