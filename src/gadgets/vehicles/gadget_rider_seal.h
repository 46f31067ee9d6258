#pragma once

#include "gadgets/vehicles/gadget_rider.h"

namespace zentrox {

class AudioClip;
class AudioSource;
class EarlessSealCharacter;
class LineRenderer;
class Material;
class MaterialReplacer;
class Renderer;

/// A living mount, led on reins. It walks and turns as any vehicle does, and its animation follows the stick; pushing
/// the arm past its reach tips it over, and a blow on it makes it cry and tires the arm that holds the reins. It bites
/// when its rider strikes, and wears its rider's colour.
class GadgetRiderSeal : public GadgetRider {
public:
    float Range() const override { return 0; }
    float staminaWasteMul() const override { return 0.5f; }
    void Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) override;
    bool SetAttackTrail(bool active, int index) override;
    using GadgetRider::StaminaDamage;
    void StaminaDamage(float damage) override;
    bool ModifyAiForceRatio(Vector3& force) override;
    void ColorChange(int colorIndex) override;
    Ref<EarlessSealCharacter> seal() const { return _seal; }
    Ref<Transform> reinHandle() const { return _reinHandlePos; }
    float reinLength() const { return _reinLength; }

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnDestroy() override;
    void OnStep() override;
    void OnLateFrame() override;
    float CalcSwordStaminaDamage(const Gadget& enemy) const override;
    void Controll() override;

private:
    /// Stretches the reins from the seal to the claw, or lets the grip settle back when nobody holds it.
    void UpdateReins();
    void ForgetRiderColour();

    std::vector<AssetRef<Material>> _colors;  ///< of the coat, one for each of the creatures' colours
    std::vector<Ref<Renderer>> _renderes;
    Ref<Transform> _reinHandlePos;
    Ref<Transform> _reinParentPos;
    Ref<Transform> _reinRootPos;
    Ref<LineRenderer> _reinLine;
    AssetRef<AudioClip> _cry;
    Ref<AudioSource> _audioSource;
    float _tiredLength = 1;
    Ref<EarlessSealCharacter> _seal;

    Quaternion _reinRot;
    Vector3 _reinPos;
    Vector3 _reinParentPosDefault;
    float _reinLength = 1;
    Vector3 _defaultCenterOfMass;
    Ref<MaterialReplacer> _parentReplacer;
};

}  // namespace zentrox
