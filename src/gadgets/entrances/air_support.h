#pragma once

#include <vector>

#include "engine/ui/sprite.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class AudioSource;
class CreatureBody;
class ParticleController;
class SplinePath;

/// The air strike that a lost campaign level may offer in place of a helper: as the retried fight begins an aircraft
/// flies over the enemies along a path bent above them, strafes them and drops a bomb on each. It raises each enemy's
/// damage to a floor that grows with every strike taken in a row. Outside such a retry it switches itself off.
class AirSupport : public SingletonBehaviour<AirSupport> {
public:
    static constexpr float BOMB_RATIO = 0.4f;  ///< of the flight, when the bombs fall
    static constexpr float EXPL_RATIO = 0.6f;  ///< and when they strike

    /// The damage to which the strike brings each enemy: 20 at the first strike, 10 more for each further one, to 49.
    static float addDamage();

    /// What the results screen shows with its offer.
    const Sprite& icon() const { return _icon; }
    bool isReady() const { return _isReady; }
    bool hasExploded() const { return _exploded; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    Routine OnStartRoutine() override;
    void OnLateFrame() override;

private:
    void Explode();

    Ref<SplinePath> _spline;
    Ref<Transform> _midNode;
    Ref<Transform> _airCraft;
    std::vector<Ref<Transform>> _bombs;
    Sprite _icon;
    Ref<ParticleController> _gunHitEffect;
    Ref<ParticleController> _explosion;
    Ref<AudioSource> _flySound;
    Ref<AudioSource> _explosionSound;
    float _length = 3;  ///< seconds of flight
    float _ratio = 0;
    bool _isReady = false;
    bool _exploded = false;
    bool _strafing = false;
    /// The enemies as the strike found them; any of them may be gone since.
    std::vector<Ref<CreatureBody>> _targets;
    std::vector<Vector3> _bombLaunchPos;
};

}  // namespace zentrox
