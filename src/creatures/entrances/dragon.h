#pragma once

#include <optional>

#include "engine/core/event.h"
#include "engine/physics/joint.h"
#include "net/network_platform_behaviour.h"

namespace zentrox {

class AudioSource;
class Collider;
class CreatureBody;
class MessageReader;
class RigidBody;

/// Circles the arena about its upright axis, and carries one creature, its rider, into it. Whenever the rider falls
/// below a safe height without having taken too much damage, it dives, catches it, lifts it and drops it back over the
/// arena, behind a wall that stands until 3 s after the drop.
class Dragon : public NetworkPlatformBehaviour {
public:
    MEMBER_ENUM(eState, std::uint8_t, Idle, SaveTarget, Riseup, Droping, Return);
    static constexpr std::uint8_t MsgState = 0;

    Ref<Joint> joint() const { return _joint; }
    Ref<CreatureBody> master() const { return _master; }
    /// Takes the creature on, holds it at the joint and flies to drop it.
    void SetMaster(Ref<CreatureBody> body);

    eState state() const { return _state.value(); }
    /// Ignored on a copy that another peer owns.
    void SetState(eState state);

    float rotY() const { return _rotY; }
    float dragonRotY() const { return _dragonRotY; }
    float currentHeight() const { return _currentHeight; }
    bool isCarrying() const { return _hasConnected; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnStep() override;

private:
    void Tick();
    void StepState(float dt);
    /// True once the root stands at `target`.
    bool MoveHeight(float target, float dt);
    void Circle(float dt);
    /// True once the model faces `target` degrees.
    bool TurnModel(float target, float dt);
    bool Caught() const;
    void Carry();
    void SetConnected(bool connected);
    void OnChangeState(eState state);
    void RecvState(MessageReader& reader);

    Routine Voice();
    Routine DeactivateWall();
    static Routine KeepXZ(Ref<RigidBody> body);

    Observable<eState> _state{eState::Idle};
    float _rotY = 0;
    float _dragonRotY = 90;
    float _angVeloY = -60;  ///< degrees a second
    Ref<Joint> _joint;      ///< the carrying point
    Ref<CreatureBody> _master;
    Ref<AudioSource> _audio;
    float _downSpeed = 40;
    float _upSpeed = 10;
    float _currentHeight = 0;
    float _safeAltutude = -5;
    float _releaseHeight = 10;
    float _dropHeight = 5;
    float _prevUpdateTime = 0;
    Ref<Transform> _dragon;  ///< the model, below the root
    bool _forstRide = true;
    Ref<Collider> _safeWall;
    bool _hasConnected = false;
    std::optional<Vector3> _carryPoint;  ///< as the last step's pull had it
    RoutineHandle _wallOff;
};

}  // namespace zentrox
