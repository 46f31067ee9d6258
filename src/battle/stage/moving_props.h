#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class Light;
class RigidBody;
class SplinePath;

/// Runs a train round its track, a lap every 20 s of battle time. On the battle clock every peer sees it in one place.
class TrainMover : public Component {
public:
    static constexpr float kLapsPerSecond = 0.05f;

    /// The share of a lap at which a train with this offset stands, from 0 to 1.
    static float LapAt(float battleTime, float offset);

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStep() override;
    void OnLateFrame() override;

private:
    void Follow();

    Ref<SplinePath> _spline;
    float _ofset = 0;  ///< laps ahead
    Ref<RigidBody> _rigidbody;
};

/// Rises from where it stands to twice `_height` above it and sinks back, on the battle clock.
class LiftUpDown : public Component {
public:
    /// How far above its start the lift stands.
    static float RiseAt(float battleTime, float height, float timeRatio);

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnLateFrame() override;

private:
    Vector3 _defaultPosition;
    float _height = 1;
    float _timeRatio = 1;  ///< radians per second
};

/// Dims a flash light to nothing after each time it is switched on.
class LightFader : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    Ref<Light> _light;
    float _fafeoutTime = 0.5f;
    float _time = 0;
    float _defaultIntensity = 0;
};

}  // namespace zentrox
