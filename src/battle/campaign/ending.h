#pragma once

#include <string>

#include "engine/core/math/quaternion.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class Camera;
class CreatureBody;

/// The short scene that closes a level in place of the next one: its effects, and the credits rolling over them. The
/// result screen starts it after the last level; the credits end it by changing scene.
class Ending : public SingletonBehaviour<Ending> {
public:
    /// An ending or a prologue plays in this scene: touch controls and the pause menu stand aside.
    static bool IsPlaying() { return isExists() && InstanceIfExist()->isPlaying(); }

    /// The battle's HUD, cameras and enemies go, and the effects show.
    virtual void Play();
    virtual bool isPlaying() const;
    /// The caption of the result screen's continue button.
    virtual std::string EngingButtonMsg() const;

protected:
    void ListFields(FieldList& fields) override;
    Routine OnStartRoutine() override;
    /// The ending records that it has been seen.
    virtual void OnPlay();

    Ref<SceneObject> _effects;
    Ref<Component> _uiEnding;  ///< optional: the credits, which leave the scene when they have rolled
};

/// The campaign's opening scene: it plays for a while and then opens the campaign at the city's first level.
class Prologue : public Ending {
public:
    static constexpr float kPlaySeconds = 12;

    void Play() override;
    bool isPlaying() const override { return _isPlaying; }
    std::string EngingButtonMsg() const override;

protected:
    void ListFields(FieldList& fields) override;
    Routine OnStartRoutine() override;
    void OnPlay() override {}

private:
    Routine Stop();

    Ref<SceneObject> _nebura;  ///< the far object, hidden while the prologue is still to be cleared
    bool _isPlaying = false;
};

/// Carries the player's creature away from its battle camera towards the far object "Nebura", while this camera
/// glides from the battle camera's pose to its own. It runs as soon as its object is active.
class EndingCamera : public Component {
protected:
    void ListFields(FieldList& fields) override;
    Routine OnStartRoutine() override;
    void OnStep() override;

private:
    float _lerpTime = 0;  ///< seconds
    Ref<Camera> _camera;
    Ref<Transform> _nebura;  ///< found by name when not set
    Vector3 _targetPosition;
    Quaternion _targetRotation;
    Ref<CreatureBody> _body;
    Vector3 _diff;  ///< the creature in the battle camera's frame at the start
    Vector3 _positionMod;
    float _force = 10;
    float _time = 0;
};

}  // namespace zentrox
