#pragma once

#include <optional>

#include "engine/physics/contact.h"
#include "framework/sound/sound_effect_info.h"

namespace zentrox {

/// A foot: it tells whether it is on the ground and what the ground is like, and makes the sounds of stepping.
class GroundSensor : public Component, public ContactListener {
public:
    static bool IsWalkable(int layer);

    /// True for three steps after the last contact.
    bool isOnGround() const { return _collisions > 0; }
    bool onWall() const { return _onWall; }
    bool onSlope() const { return _onSlope; }
    const Vector3& groundNormal() const { return _groundNormal; }
    const Vector3& groundPoint() const { return _groundPoint; }
    const Vector3& relativeVelocity() const { return _relativeVelocity; }
    Vector3 worldCenterOfMass() const;

    int right() const { return _right; }
    void SetRight(int right) { _right = right; }
    void SetStepAudio(SoundEffectInfo sound) { _stepAudio = std::move(sound); }
    /// How loud the foot leaves the ground.
    void SetWalkingValue(float volume) { _walkingValue = volume; }
    float hookNormalY() const { return _hookNormalY; }
    void SetHookNormalY(float height) { _hookNormalY = height; }

    /// The gait wants this foot to grip.
    bool hookGround() const { return _hookGround.value(); }
    void SetHookGround(bool grip) { _hookGround.Set(grip); }
    /// Lets go of a hook that is pulling along `direction`.
    void HookBreakCheck(const Vector3& direction);
    void JointEnd();

    void OnContactBegin(const Collision& collision) override;
    void OnContactStay(const Collision& collision) override;
    void OnContactEnd(const Collision& collision) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnStep() override { CountDown(); }

private:
    void BeginSeries(const Collision& collision);
    void NoteSurface(const Collision& collision);
    void ReadGround(const Collision& collision);
    void CountDown();

    bool _groundBreak = false;  ///< the foot leaves marks on what can show them
    int _right = 0;
    Ref<Joint> _joint;  ///< an optional hook into the ground
    float _hookNormalY = 0.5f;
    SoundEffectInfo _stepAudio;

    Ref<RigidBody> _rigidBody;
    Observable<bool> _hookGround;
    int _collisions = 0;  ///< steps left on the ground
    Vector3 _groundNormal = Vector3::up;
    Vector3 _groundPoint;
    Vector3 _relativeVelocity;
    bool _onWall = false;  ///< these two hold from the first touch until the foot lifts
    bool _onSlope = false;
    float _walkingValue = 0;
};

}  // namespace zentrox
