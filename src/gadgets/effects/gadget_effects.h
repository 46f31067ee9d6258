#pragma once

#include "engine/assets/asset.h"
#include "engine/scene/component.h"
#include "framework/caches/transform_caches.h"

namespace zentrox {

class AnimationSet;
class Animator;
class Gadget;
class ParticleEmitter;

/// Plays particles whenever its gadget hurts a creature.
class GadgetEffects : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    Ref<ParticleEmitter> _onTakeDamage;
    Ref<Gadget> _gadget;
};

/// Shows effects on the gadget of its object for as long as that is held or flying.
class EffectOnGadget : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnFrame() override;

private:
    std::vector<LocalTransformCache> _effectTransform;  ///< one instance stands at each
    Ref<SceneObject> _prefab;

    Ref<Gadget> _gadget;
    std::vector<Ref<SceneObject>> _instances;
};

/// The animator of a gadget that moves its holder's arm.
class GadgetAnimController : public Component {
public:
    Ref<Transform> armNode() const { return _armNode; }
    void SetAnimController(AssetRef<AnimationSet> controller) const;

protected:
    void ListFields(FieldList& fields) override;

private:
    Ref<Animator> _animator;
    Ref<Transform> _armNode;
};

}  // namespace zentrox
