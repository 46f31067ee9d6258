#include "engine/physics/physics.h"
#include "engine/render/effects/particle_emitter.h"
#include "framework/physics/layer_util.h"

namespace zentrox {

/// Plays effects where a ray from its object meets the stage, as the dust under a jet.
class RayHitParticle : public Component {
protected:
    void ListFields(FieldList& fields) override {
        fields.Add("_ray", _ray);
        fields.Add("_particleSystems", _particleSystems);
    }

    void OnLateFrame() override {
        ShowAt(Physics::Raycast(transform().position(), transform().DirectionToWorld(_ray), _ray.magnitude(),
                                Layer::MaskOf(Layer::kStage)));
    }

    void OnDisable() override { ShowAt({}); }

private:
    void ShowAt(const RayHit& hit) const {
        for (const Ref<ParticleEmitter>& emitter : _particleSystems) {
            if (hit) {
                emitter->transform().SetPosition(hit.point);
                emitter->Play();
            } else if (emitter) {
                emitter->Stop();
            }
        }
    }

    Vector3 _ray;  ///< as long as it reaches
    std::vector<Ref<ParticleEmitter>> _particleSystems;
};

REGISTER_COMPONENT(RayHitParticle);

}  // namespace zentrox
