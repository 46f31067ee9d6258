/*
 * Binds a creature's tuning record to its bodies and limb chains. Wake() gathers the bodies and
 * numbers the chains, with the arm first on each side and the legs after it; the code for masses,
 * layers and collisions relies on those numbers. The start routine then sets the masses, joins the
 * battle, settles which parts ignore each other and starts the chains. From then on the holder
 * itself passes each step and late frame on to them.
 */
#include "creatures/tuning/parameter_holder.h"

#include <ranges>

#include "battle/battle_initializer.h"
#include "battle/battle_manager.h"
#include "creatures/body/creature_body.h"
#include "creatures/joints/physics_rotation_syncer.h"
#include "creatures/spawning/creature_spawner.h"
#include "creatures/tuning/custom_sounds.h"
#include "creatures/tuning/parameter_tables.h"
#include "creatures/tuning/unit_param_obj.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "framework/physics/layer_util.h"
#include "framework/util/object_extensions.h"
#include "input/ai/vosk_ai.h"
#include "net/network_platform_identity.h"

namespace zentrox {
namespace {

// One layer for each role that a part can have, so SetTeam() chooses by team once and then just
// hands the layers out.
struct TeamLayers {
    int shell;
    int limb;
    int clawOffGround;
    int extrude;
    int support;
};

TeamLayers LayersOf(eTEAM_ID team) {
    switch (team) {
        case eTEAM_ID::P0:
            return {Layer::kP0Center, Layer::kP0Legs, Layer::kP0GadgetInner, Layer::kP0Extra, Layer::kP0LegSupport};
        case eTEAM_ID::P1:
            return {Layer::kP1Center, Layer::kP1Legs, Layer::kP1GadgetInner, Layer::kP1Extra, Layer::kP1LegSupport};
        default:
            return {Layer::kDefault, Layer::kDefault, Layer::kDefault, Layer::kDefault, Layer::kP1LegSupport};
    }
}

using Table = std::vector<float>;

/// The record's entry for a link, or else that of the table that all creatures share.
std::optional<float> LookUp(const Table& own, Table PCDefaultParameter::* shared, int link) {
    // The creature's own table wins link by link, not as a whole. With 3 own entries and 5 shared
    // ones, link 1 is read from the own table, link 4 from the shared one, and link 6 gives
    // nothing. Only the upper end is checked, so `link` must not be negative.
    if (link < std::ssize(own)) {
        return own[link];
    }
    const PCDefaultParameter* defaults = PCDefaultParameter::Instance();
    if (defaults && link < std::ssize(defaults->*shared)) {
        return (defaults->*shared)[link];
    }
    return std::nullopt;
}

// Entry 0 of a side is its arm. The result is a view into the list and must not outlive it.
auto Legs(const ParameterHolder::Chains& side) { return side | std::views::drop(1); }

/// Those of the hand and the moving finger.
std::vector<Ref<Collider>> ClawColliders(const PhysicsRotationSyncer& arm) {
    std::vector<Ref<Collider>> colliders;
    // Walks from the chain's tip inwards; a chain of one body gives just that one's colliders.
    for (const Ref<RigidBody>& body : arm.bodies() | std::views::reverse | std::views::take(2)) {
        std::ranges::copy(body->GetComponentsInChildren<Collider>(), std::back_inserter(colliders));
    }
    return colliders;
}

}  // namespace

REGISTER_COMPONENT(ParameterHolder);

void ParameterHolder::ListFields(FieldList& fields) {
    fields.Add("_teamId", _teamId);
    fields.Add("_parametor", _parametor);
    fields.Add("customSound", _customSound);
    fields.Add("unitParamObj", _unitParamObj);
    fields.Add("unitParam", _unitParam);
    fields.Add("applyMass", _applyMass);
    fields.Add("_endurance", _endurance);
    fields.Add("_tiredMultiply", _tiredMultiply);
    fields.Add("_multiply", _multiply);
    fields.Add("_multiplyDex", _multiplyDex);
    fields.Add("_legRootLeft", _legRootLeft);
    fields.Add("_legRootRight", _legRootRight);
    fields.Add("_legSupportColliders", _legSupportColliders);
    fields.Add("_extrude", _extrude);
    fields.Add("_ignoreEachLegColliders", _ignoreEachLegColliders);
    fields.Add("_ignoreEachArmColliders", _ignoreEachArmColliders);
    fields.Add("_ignoreLRLegColliders", _ignoreLRLegColliders);
    fields.Add("_ignoreArmBodyColliders", _ignoreArmBodyColliders);
    fields.Add("_collideArmGround", _collideArmGround);
    fields.Add("_mainRigidBody", _mainRigidBody);
    fields.Add("_rigidBodies", _rigidBodies);
    fields.Add("_allRigidbodies", _allRigidbodies);
    fields.Add("_rigidbodyDefaultPos", _rigidbodyDefaultPos);
}

// Visits the right side before the left, arms included. Each entry is dereferenced, so the lists
// must hold no empty references.
void ParameterHolder::ForEachChain(auto visit) const {
    for (const Chains* side : {&_legRootRight, &_legRootLeft}) {
        for (const Ref<PhysicsRotationSyncer>& chain : *side) {
            visit(*chain);
        }
    }
}

void ParameterHolder::Wake() {
    // The flag is set by the same call that tests it, so a second call does nothing.
    if (std::exchange(_awaked, true)) {
        return;
    }
    if (!_parametor) {
        Log::Error("{0} has no tuning record", Describe());
        // Later methods read the record without a check, so an empty one stands in for it.
        _parametor = std::make_shared<PCParameter>();
    }
    ListBodies();

    if (_unitParamObj) {
        // The asset's values replace those that were set on the component.
        _unitParam = _unitParamObj->unitParam();
        if (const Ref<VoskAi> ai = GetComponent<VoskAi>()) {
            ai->SetAiLevel(_unitParamObj->aiLevel());
            ai->SetFlags(_unitParamObj->aiFlags());
        }
    }
    // Numbering starts again on each side, so both arms get 0 and the first leg of either side
    // gets 1.
    for (const Chains* side : {&_legRootLeft, &_legRootRight}) {
        for (int index = 0; index < std::ssize(*side); ++index) {
            (*side)[index]->SetLegIndex(index);
        }
    }
    KeepClawsApart();
}

// Fills in only what the scene left empty. The order of `_allRigidbodies` matters:
// `_rigidbodyDefaultPos` runs parallel to it, and GetRigidbodyIndex() and GetRigidbody() give and
// take positions in it.
void ParameterHolder::ListBodies() {
    if (!_mainRigidBody) {
        _mainRigidBody = GetComponent<RigidBody>();
    }
    if (_allRigidbodies.empty()) {
        _allRigidbodies = GetComponentsInChildren<RigidBody>();
    }
    if (_rigidbodyDefaultPos.empty()) {
        for (const Ref<RigidBody>& body : _allRigidbodies) {
            // Stored relative to the holder, so the pose does not depend on where the creature
            // stands.
            _rigidbodyDefaultPos.push_back(transform().PointToLocal(body->transform().position()));
        }
    }
}

void ParameterHolder::KeepClawsApart() {
    if (_legRootLeft.empty() || _legRootRight.empty()) {
        return;
    }
    const std::vector<Ref<Collider>> rightClaw = ClawColliders(*_legRootRight.front());
    // Each left collider is paired with each right one: two and three make six pairs.
    for (const Ref<Collider>& left : ClawColliders(*_legRootLeft.front())) {
        for (const Ref<Collider>& right : rightClaw) {
            left->Ignore(*right);
        }
    }
}

Routine ParameterHolder::OnStartRoutine() {
    ScaleLegDampers();
    Apply(1);
    // Waits only where a battle is being set up and its manager is still to come; a scene without
    // an initializer goes straight on.
    co_await While([] { return BattleInitializer::isExists() && !BattleManager::isExists(); });

    if (BattleManager::isExists()) {
        BattleManager::Instance()->AddMember(_teamId, object());
    }
    // A spawner sets the team itself.
    if (!CreatureSpawner::isExists() && _teamId != eTEAM_ID::UNDEF) {
        SetTeam(_teamId);
    }
    IgnoreOwnParts();
    // Once started, the chains are disabled as components, because OnStep() and OnLateFrame()
    // below call them directly.
    ForEachChain([](PhysicsRotationSyncer& chain) {
        chain.Start();
        chain.SetEnabled(false);
    });
    // Set last, so no step reaches a chain that has not been started.
    _started = true;
}

void ParameterHolder::ScaleLegDampers() {
    for (const Chains* side : {&_legRootLeft, &_legRootRight}) {
        for (const Ref<PhysicsRotationSyncer>& leg : Legs(*side)) {
            // Damping grows with the square of the size: a creature at 1.5 times its default scale
            // gets 2.25 times the leg damping. The arms are left as they are.
            leg->SetDumperScale(Square(scaleSize()));
        }
    }
}

void ParameterHolder::IgnoreOwnParts() {
    if (_legRootLeft.empty() || _legRootRight.empty()) {
        return;
    }
    const Ref<CreatureBody> body = GetComponent<CreatureBody>();
    ForEachChain([&](PhysicsRotationSyncer& chain) {
        // Legs ignore the body in any case, arms only with the flag. The same flag makes the legs
        // ignore both arms.
        if (body && (chain.legIndex() > 0 || _ignoreArmBodyColliders)) {
            chain.IgnoreColliders(body->colliders());
        }
        if (chain.legIndex() > 0 && _ignoreArmBodyColliders) {
            chain.IgnoreCollision(*_legRootLeft.front());
            chain.IgnoreCollision(*_legRootRight.front());
        }
    });
    if (_ignoreEachArmColliders) {
        _legRootLeft.front()->IgnoreCollision(*_legRootRight.front());
    }

    // The smaller count keeps an index valid on both sides; the loops start at 1 to pass over the
    // arms.
    const size_t count = std::min(_legRootLeft.size(), _legRootRight.size());
    for (size_t leg = 1; leg < count; ++leg) {
        for (size_t other = leg; other < count; ++other) {
            // `other` begins at `leg`, so two legs of one side meet once: 1 with 2, but not 2 with
            // 1. The test keeps a leg from being paired with itself.
            if (_ignoreEachLegColliders && other != leg) {
                _legRootLeft[leg]->IgnoreCollision(*_legRootLeft[other]);
                _legRootRight[leg]->IgnoreCollision(*_legRootRight[other]);
            }
            if (_ignoreLRLegColliders) {
                _legRootRight[leg]->IgnoreCollision(*_legRootLeft[other]);
            }
        }
    }
}

void ParameterHolder::OnStep() {
    if (_started) {
        ForEachChain([](PhysicsRotationSyncer& chain) { chain.Step(); });
    }
}

void ParameterHolder::OnLateFrame() {
    if (_started) {
        ForEachChain([](PhysicsRotationSyncer& chain) { chain.LateFrame(); });
    }
}

void ParameterHolder::OnDestroy() {
    if (BattleManager::isExists()) {
        BattleManager::Instance()->RemoveMember(_teamId, object());
    }
}

// The order matters: the shell layer goes onto the whole creature first, and the special parts
// then overwrite it. Done last, it would wipe out their layers.
void ParameterHolder::SetTeam(eTEAM_ID team) {
    _teamId = team;
    const TeamLayers layers = LayersOf(team);

    SetLayerRecursively(object(), layers.shell);
    if (_extrude) {
        _extrude->SetLayer(layers.extrude);
    }
    ForEachChain([&](PhysicsRotationSyncer& chain) {
        chain.SetLayer(layers.limb);
        if (chain.legIndex() == 0 && !_collideArmGround) {
            // Comes after the chain's own SetLayer(), which would otherwise put the limb layer
            // back on the claw. If `_collideArmGround` is set, the claw stays on the limb layer.
            SetLayerRecursively(chain.GetLastBody(1)->object(), layers.clawOffGround);
        }
    });
    for (const Ref<SceneObject>& support : _legSupportColliders) {
        support->SetLayer(layers.support);
    }
}

float ParameterHolder::tiredMultiply() const {
    // A value of zero or less on the component means that the record's applies.
    return _tiredMultiply > 0 ? _tiredMultiply : _parametor->_tiredMultiply;
}

void ParameterHolder::SetParamMultiply(float multiply, float dexterity) {
    _multiply = multiply;
    _multiplyDex = dexterity;
}

float ParameterHolder::defaultScale() const { return _parametor->_defaultScale; }

void ParameterHolder::ApplyDefaultScale() { transform().SetLocalScale(Vector3::one * defaultScale()); }

float ParameterHolder::scaleSize() const {
    // Zero marks a size not yet worked out. The first call fixes it, so the scale must be final by
    // then, and a later change goes unnoticed. Only x is read, which presumes even scaling: a
    // scale of 3 over a default of 2 gives 1.5.
    if (_scaleSize == 0) {
        _scaleSize = transform().localScale().x / defaultScale();
    }
    return _scaleSize;
}

float ParameterHolder::bodyMass() const { return _parametor->_bodyMass; }

// Masses are set from the record each time and not from the current ones, so repeated calls do not
// add up. Without right-hand chains or leg masses it changes nothing, not even the main body.
void ParameterHolder::Apply(float massRatio) {
    constexpr float kLeastRatio = 0.2f;
    const PCParameter& record = *_parametor;
    if (_legRootRight.empty() || record.m_LegMass.empty()) {
        return;
    }
    // The floor applies to the product: with `_applyMass` at 1, a `massRatio` of 0.1 still gives
    // 0.2.
    const float ratio = std::max(kLeastRatio, _applyMass * massRatio);
    _mainRigidBody->SetMass(ratio * record._bodyMass * record.massMultiplyBody());

    const float armRatio = ratio * record.massMultiplyArms();
    // Stores the new arm ratio and compares it with the last one. Both limb ratios come from
    // `ratio`, so an unchanged arm ratio lets the legs be skipped, while the arms are set on each
    // call.
    const bool legsAreStale = std::exchange(_prevMassMul, armRatio) != armRatio;
    ForEachChain([&](PhysicsRotationSyncer& chain) {
        // Chains beyond the end of the table share its last entry: with two masses, leg 3 uses
        // entry 1. The early return above keeps `size() - 1` from wrapping round.
        const float mass = record.m_LegMass[std::min<size_t>(chain.legIndex(), record.m_LegMass.size() - 1)];
        if (chain.legIndex() == 0) {
            chain.SetMass(mass, armRatio);
        } else if (legsAreStale) {
            chain.SetMass(mass, ratio * record.massMultiplyLeg());
        }
    });
    for (const Ref<RigidBodiesMass>& group : _rigidBodies) {
        group->SetMassRatio(ratio);
    }
}

// Index 0 is the arm; an index past the end throws.
Ref<PhysicsRotationSyncer> ParameterHolder::GetLeg(int right, int index) const {
    return (right != 0 ? _legRootRight : _legRootLeft).at(index);
}

// `value` is both input and output. With `_ignoreJointMass` the record's torque replaces it;
// otherwise it is scaled. An input of 10 with a leg entry of 1.5 and a leg multiplier of 2 becomes
// 30. If neither table has the link, it stays 10 and the leg multiplier is not applied either.
bool ParameterHolder::GetTorque(float& value, bool arm, int link, int leg) const {
    const PCParameter& record = *_parametor;
    if (record._ignoreJointMass) {
        value = arm ? record.GetArmTorque(link) : record.GetLegTorque(link, leg);
    } else if (arm) {
        value *= LookUp(record._armTorque, &PCDefaultParameter::_armTorque, link).value_or(1);
    } else if (const auto torque = LookUp(record.GetLegTorques(leg), &PCDefaultParameter::_legTorque, link)) {
        value *= *torque * record._torqueMultiplyLegs;
    }
    return true;
}

// Unlike the torque, the damper replaces `value`. When neither table has the link, the result is
// false and `value` keeps what the caller put there.
bool ParameterHolder::GetDamper(float& value, bool arm, int link) const {
    const PCParameter& record = *_parametor;
    const std::optional<float> damper = arm ? LookUp(record._armDamper, &PCDefaultParameter::_armDamper, link)
                                            : LookUp(record._legDamper, &PCDefaultParameter::_legDamper, link);
    if (damper) {
        value = arm ? *damper : *damper * record._dumperMultiplyLegs;
    }
    return damper.has_value();
}

void ParameterHolder::SetSyncMode(SyncMode mode) {
    ForEachChain([mode](PhysicsRotationSyncer& chain) { chain.SetSyncMode(mode); });
}

void ParameterHolder::OnTimeScaleChange() {
    ForEachChain([](PhysicsRotationSyncer& chain) { chain.OnTimeScaleChange(); });
}

void ParameterHolder::SetKinematic(bool kinematic) {
    for (const Ref<RigidBodiesMass>& group : _rigidBodies) {
        group->SetKinematic(kinematic);
    }
    ForEachChain([kinematic](PhysicsRotationSyncer& chain) { chain.SetKinematic(kinematic); });
}

void ParameterHolder::SetVelocity(const Vector3& velocity) {
    for (const Ref<RigidBody>& body : _allRigidbodies) {
        // A body that is gone is passed over and not erased, so the indices of the others hold.
        if (body) {
            body->SetVelocity(velocity);
        }
    }
}

int ParameterHolder::GetRigidbodyIndex(Ref<RigidBody> body) const {
    const auto found = std::ranges::find(_allRigidbodies, body);
    if (found == _allRigidbodies.end()) {
        Log::Warning("RigidNotFound:{0}:{1}", body ? body->name() : "", name());
        // GetRigidbody() answers -1 with null, so a failed search can be passed on to it.
        return -1;
    }
    return static_cast<int>(found - _allRigidbodies.begin());
}

Ref<RigidBody> ParameterHolder::GetRigidbody(int index) const {
    return index >= 0 && index < std::ssize(_allRigidbodies) ? _allRigidbodies[index] : nullptr;
}

int16_t ParameterHolder::networkId() const {
    const Ref<NetworkPlatformIdentity> identity = GetComponent<NetworkPlatformIdentity>();
    // Zero stands for a creature without a network identity.
    return identity ? identity->networkId() : int16_t{0};
}

Vector3 ParameterHolder::GetDefaultBodyBos(int index) const {
    // An index out of range gives the zero vector, which a body at the holder's origin would give
    // too.
    return index >= 0 && index < std::ssize(_rigidbodyDefaultPos) ? _rigidbodyDefaultPos[index] : Vector3{};
}

}  // namespace zentrox
