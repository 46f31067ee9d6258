#pragma once

#include <optional>
#include <vector>

#include "battle/team.h"
#include "creatures/joints/torque_mode.h"
#include "creatures/tuning/unit_param.h"
#include "engine/assets/asset.h"
#include "engine/scene/component.h"
#include "gadgets/get_rigid_bodies.h"

namespace zentrox {

class CustomSounds;
class PCParameter;
class PhysicsRotationSyncer;
class RigidBodiesMass;
class UnitParamObj;

/// Binds one creature to its tuning, team and growth values, and runs its joint chains.
class ParameterHolder : public Component, public IGetRigidBodies {
public:
    /// The chains follow after the controllers have moved their targets.
    static constexpr int kPriority = 10;

    using Chains = std::vector<Ref<PhysicsRotationSyncer>>;

    /// The record in force.
    const PCParameter& parametor() const { return *_parametor; }
    void SetParametor(AssetRef<PCParameter> record) { _parametor = std::move(record); }
    /// Null when the creature makes the common sounds.
    const CustomSounds* customSound() const { return _customSound.get(); }

    eTEAM_ID teamId() const { return _teamId; }
    /// Joins a team, and moves every part to that team's layers.
    void SetTeam(eTEAM_ID team);

    const std::optional<UnitParam>& unitParam() const { return _unitParam; }
    void SetUnitParam(std::optional<UnitParam> values) { _unitParam = values; }
    float strength() const { return unitValues()._strengce * _multiply; }
    float resistance() const { return unitValues()._resistance * _multiply; }
    float agility() const { return unitValues()._agility * _multiply; }
    float dexterity() const { return unitValues()._dexterity * _multiplyDex; }
    float endurance() const { return (_endurance == 1 ? unitValues()._endurance : _endurance) * _multiply; }
    /// Any value but 1 takes the place of the unit's.
    void SetEndurance(float endurance) { _endurance = endurance; }
    float tiredMultiply() const;
    /// A value above 0 takes the place of the record's.
    void SetTiredMultiply(float multiply) { _tiredMultiply = multiply; }
    /// The factor on every growth value but dexterity.
    void SetMultiply(float multiply) { _multiply = multiply; }
    void SetParamMultiply(float multiply, float dexterity);

    float defaultScale() const;
    void ApplyDefaultScale();
    /// The creature's scale against its kind's, as it was when first asked for.
    float scaleSize() const;

    float bodyMass() const;
    float applyMass() const { return _applyMass; }
    void SetApplyMass(float factor) { _applyMass = factor; }
    /// Gives every body its tuned mass times `massRatio`.
    void Apply(float massRatio);

    /// The arm, then the legs from front to back.
    const Chains& legRootLeft() const { return _legRootLeft; }
    const Chains& legRootRight() const { return _legRootRight; }
    Ref<PhysicsRotationSyncer> GetLeg(int right, int index) const;
    /// Scales `value` by the torque factor of one link.
    bool GetTorque(float& value, bool arm, int link, int leg) const;
    /// False when no table covers the link.
    bool GetDamper(float& value, bool arm, int link) const;
    void SetSyncMode(SyncMode mode);
    void OnTimeScaleChange();
    void SetKinematic(bool kinematic);
    void SetVelocity(const Vector3& velocity);

    const std::vector<Ref<RigidBody>>& allRigidbodies() const { return _allRigidbodies; }
    int GetRigidbodyIndex(Ref<RigidBody> body) const override;
    Ref<RigidBody> GetRigidbody(int index) const override;
    int16_t networkId() const override;
    /// Where a body lies in the creature as built; zero for an index that names none.
    Vector3 GetDefaultBodyBos(int index) const;

    /// The set-up of creation, for a chain that is created first. Only the first call counts.
    void Wake();
    bool isStarted() const { return _started; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override { Wake(); }
    Routine OnStartRoutine() override;
    void OnStep() override;
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    UnitParam unitValues() const { return _unitParam.value_or(UnitParam{}); }
    void ForEachChain(auto visit) const;
    void ListBodies();
    void KeepClawsApart();
    void ScaleLegDampers();
    void IgnoreOwnParts();

    eTEAM_ID _teamId = eTEAM_ID::P0;
    AssetRef<PCParameter> _parametor;
    AssetRef<CustomSounds> _customSound;
    AssetRef<UnitParamObj> _unitParamObj;  ///< for a creature that is placed in a scene
    std::optional<UnitParam> _unitParam;
    float _applyMass = 1;
    float _endurance = 1;
    float _tiredMultiply = 0;
    float _multiply = 1;
    float _multiplyDex = 1;

    Chains _legRootLeft;
    Chains _legRootRight;
    std::vector<Ref<SceneObject>> _legSupportColliders;
    Ref<SceneObject> _extrude;  ///< pushes out what gets under the body
    bool _ignoreEachLegColliders = false;
    bool _ignoreEachArmColliders = false;
    bool _ignoreLRLegColliders = false;
    bool _ignoreArmBodyColliders = false;  ///< the arms pass through the creature's own shell and legs
    bool _collideArmGround = false;

    Ref<RigidBody> _mainRigidBody;
    std::vector<Ref<RigidBodiesMass>> _rigidBodies;  ///< groups besides the limbs
    /// Peers address the bodies by their place here. Left empty, it is filled in the order of the tree.
    std::vector<Ref<RigidBody>> _allRigidbodies;
    std::vector<Vector3> _rigidbodyDefaultPos;

    mutable float _scaleSize = 0;
    float _prevMassMul = 0;
    bool _awaked = false;
    bool _started = false;
};

}  // namespace zentrox
