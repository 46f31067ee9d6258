#pragma once

#include "framework/physics/raycast_manager.h"
#include "gadgets/gadget.h"
#include "gadgets/modules/tap_modules.h"

namespace zentrox {

class Animator;
class AudioSource;
class LaserPointer;
class ParticleEmitter;

/// A firearm. A tap of the trigger fires one instant shot along the barrel, which kicks the holding arm back and
/// costs a round; a tap on an empty gun reloads it. Only the owning copy decides a shot: it tells the other copies
/// where the shot ended and what it met, and they replay what can be seen.
class GadgetGun : public Gadget {
public:
    static constexpr float maxDistance = 100;  ///< of the shot and of the computer's aiming ray

    /// What the end of a shot met, as peers are told it. A positive code is the network id of the creature hit.
    enum HitCode : int16_t { kHitBody = 0, kMissed = -1, kHitGround = -2, kGuarded = -3 };

    bool guardDisable() const override { return _ammo > 0; }
    void TriggerAction() override { _tapModule.TriggerAction(); }
    void TriggerReleaseAction() override;
    bool GetAiTrigger(bool& trigger, Ref<VoskAi> ai) override;
    bool isReloading() const override { return static_cast<bool>(_reloading); }
    int ammmoCount() const override { return _ammo; }
    eGadgetTriggerType GetTriggerType(int right) const override {
        return right == Right() ? eGadgetTriggerType::Tap : eGadgetTriggerType::None;
    }

    virtual Ref<ParticleEmitter> muzzleEffect() const { return _muzzleEffect; }
    virtual Ref<Transform> muzzlePos() const { return _muzzlePos; }
    virtual float bulletDamage() const;
    virtual void HitGround(Vector3 point, Vector3 normal);
    /// Plays the empty sound when one runs already, or when there is nothing to play it with.
    virtual void Reload();
    virtual bool canShoot() const { return CanShoot(); }
    /// Fires a round, or reloads an empty gun.
    virtual void TriggerGun();

    /// Long enough since the last shot, not reloading, and held by an arm with the stamina for it.
    bool CanShoot() const;
    /// One instant shot from the muzzle.
    void Shoot(Vector3 direction);
    int defaultAmmo() const { return _defaultAmmo; }
    /// The holder, or none.
    Ref<CreatureBody> parentBody() const { return _parentBody; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnFrame() override;
    void OnGetParent(Ref<RigidBody> body) override;

    /// Whether this release of the trigger ends a tap.
    bool TapEnded() { return _tapModule.TriggerReleaseAction(); }
    void ConsumeStamina();
    void PlayFireEffect();
    void Hit(Vector3 point, Vector3 normal, Ref<CreatureBody> creature);
    void HitGuard(Vector3 point, Vector3 normal);
    void SendReload();

    Ref<Transform> _muzzlePos;
    Ref<Transform> _forcePos;  ///< where the kick acts, against its forward axis
    float _recoilSpeed = 3;
    Ref<ParticleEmitter> _muzzleEffect;
    Ref<AudioSource> _source;
    AssetRef<AudioClip> _fire;
    Ref<Animator> _animator;
    float _recoilTime = 0.5f;  ///< least seconds of the battle's step clock between two shots
    float _prevShootTime = 0;
    int _ammo = 6;
    int _defaultAmmo = 6;

private:
    Routine Reloading();
    void SendShoot(Vector3 end, int16_t code);
    void RecvShoot(MessageReader& reader);
    void RecvReload(MessageReader& /*reader*/) { Reload(); }
    /// A pooled tracer from the muzzle along `direction`, stretched to `end` when one is given.
    void DrawTracer(Vector3 direction, const Vector3* end) const;

    AssetRef<AudioClip> _empty;
    AssetRef<AudioClip> _reload;
    Ref<SceneObject> _bulletLine;
    std::string _reloadState;
    float _staminaDamage = 0.2f;      ///< dealt to a gadget that a shot hits
    float _staminaDamageBody = 1;     ///< the stamina share of a hit that a peer replays
    float _bulletDamageRatio = 1;     ///< of a punch
    float _reloadTime = 0;            ///< seconds; 0 lasts as long as the reload state plays
    float _originalReloadLength = 4;  ///< seconds of the reload state at speed 1
    float _reloadStamina = 0.3f;
    float _shootStamina = 0.05f;
    Ref<LaserPointer> _laserPoiner;

    TapModule _tapModule;
    TapAiModule _aiTaps;  ///< a held trigger would never tap
    Ref<CreatureBody> _parentBody;
    RoutineHandle _reloading;
    RaycastHandle raycastId;
    int aiLevel = 0;
};

}  // namespace zentrox
