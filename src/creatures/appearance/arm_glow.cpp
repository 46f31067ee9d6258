/*
 * Lights the claws of punching or guarding arms on top of the damage marks that the base class
 * paints. State callbacks from an arm pick the colour, while each late frame works out a strength
 * from 0 to 1 and passes it to ShowGlow, which turns it into shader points and radii. Both the
 * keyword and the subscriptions wait for OnReady, because the cached materials are empty before
 * it.
 */
#include "creatures/appearance/arm_glow.h"

#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/tuning/parameter_holder.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"

namespace zentrox {
namespace {

using ArmState = PhysicsRotationSyncerArm::eState;

constexpr Color punchingColor0{1, 0.2f, 0.15f, 1};
constexpr Color punchingColor1{1, 0.1f, 0.075f, 1};
constexpr Color guardingColor{0.3f, 0.8f, 1, 1};
constexpr float kFullGlowRadius = 1.5f;  ///< times the arm's effect radius, at full strength
constexpr float kFadePerSecond = 3;

}  // namespace

REGISTER_COMPONENT(DamageFXSkinedArm);
REGISTER_COMPONENT(DamageFXSkinedArmLR);

void DamageFXSkinedArmBase::ListFields(FieldList& fields) {
    DamageFX::ListFields(fields);
    fields.Add("_armEffectRadius", _armEffectRadius);
}

void DamageFXSkinedArmBase::OnReady() {
    // The team decides the punching colour later on. Without a holder above this object it stays
    // P0.
    if (const Ref<ParameterHolder> holder = GetComponentInParent<ParameterHolder>()) {
        teamId = holder->teamId();
    }
    for (const AssetRef<Material>& material : cachedMaterials()) {
        material->SetKeyword(shaderKeywordName(), true);
    }
}

void DamageFXSkinedArmBase::SetArmColor(eARM_COLOR color) {
    // The colour is recorded first, so a repeated request writes nothing. NORMAL is only recorded
    // too: the old emission colour stays on the materials, and the glow goes out through its
    // radius instead.
    if (std::exchange(armColor, color) == color || color == eARM_COLOR::NORMAL) {
        return;
    }
    const Color punching = teamId == eTEAM_ID::P1 ? punchingColor1 : punchingColor0;
    for (const AssetRef<Material>& material : cachedMaterials()) {
        material->SetColor("_ArmEmission", color == eARM_COLOR::GUARDING ? guardingColor : punching);
    }
}

float DamageFXSkinedArmBase::NextStrength(const PhysicsRotationSyncerArm& arm, float previous) {
    // A busy arm is at full strength at once, and an idle one takes a third of a second to go
    // dark: from 1, a frame of 0.1 seconds leaves 0.7.
    return arm.isGuarding() || arm.isPunching() ? 1 : std::max(0.0f, previous - kFadePerSecond * Time::delta());
}

void DamageFXSkinedArmBase::ShowGlow(std::span<const Ref<PhysicsRotationSyncerArm>> arms,
                                     std::span<const float> strengths) const {
    // The shader arrays hold two claws, so at most two arms may be passed. With one arm the second
    // radius stays zero.
    std::array<Vector4, 2> points{};
    std::array<float, 2> radii{};
    for (size_t index = 0; index < arms.size(); ++index) {
        const Transform& claw = arms[index]->lastBody()->transform();
        const Vector3 point = ToMarkSpace(claw.position());
        points[index] = {point.x, point.y, point.z};
        // At strength 0.5, with an effect radius of 1 and a claw scaled by 2, this gives 1 * 1.5 *
        // 0.5 * 2 = 1.5.
        radii[index] = _armEffectRadius * kFullGlowRadius * strengths[index] * claw.worldScale().x;
    }
    for (const AssetRef<Material>& material : cachedMaterials()) {
        material->SetVectors("_EmitPoint", points);
        material->SetFloats("_emitRadius", radii);
    }
}

void DamageFXSkinedArm::ListFields(FieldList& fields) {
    DamageFXSkinedArmBase::ListFields(fields);
    fields.Add("_arm", _arm);
}

void DamageFXSkinedArm::OnReady() {
    DamageFXSkinedArmBase::OnReady();
    _arm = _arm ? _arm : GetComponent<PhysicsRotationSyncerArm>();
    if (_arm) {
        // Only punches are taken from the callback. The guard colour follows guardingRatio in
        // OnLateFrame, since that rises before the arm counts as guarding.
        _arm->StateSubscribe({this, [this](ArmState state) {
                                  if (state == ArmState::Punching) {
                                      SetArmColor(eARM_COLOR::PUNCHING);
                                  }
                              }});
    }
}

void DamageFXSkinedArm::OnLateFrame() {
    DamageFXSkined::OnLateFrame();
    if (!_arm) {
        return;
    }
    // The glow grows with the guard as that is raised.
    if (!_arm->isPunching() && _arm->guardingRatio > 0) {
        SetArmColor(eARM_COLOR::GUARDING);
    }
    const float previous = std::exchange(_ratio, std::max(NextStrength(*_arm, _ratio), _arm->guardingRatio));
    // The frame in which the strength reaches zero is still written, or the last small glow would
    // stay on the material.
    if (_ratio > 0 || previous > 0) {
        ShowGlow({&_arm, 1}, {&_ratio, 1});
    }
}

void DamageFXSkinedArmLR::ListFields(FieldList& fields) {
    DamageFXSkinedArmBase::ListFields(fields);
    fields.Add("_arms", _arms);
}

void DamageFXSkinedArmLR::OnReady() {
    DamageFXSkinedArmBase::OnReady();
    for (const Ref<PhysicsRotationSyncerArm>& arm : _arms) {
        arm->StateSubscribe({this, [this](ArmState state) {
                                 SetArmColor(state == ArmState::Punching ? eARM_COLOR::PUNCHING : eARM_COLOR::GUARDING);
                             }});
    }
}

void DamageFXSkinedArmLR::OnLateFrame() {
    DamageFXSkined::OnLateFrame();
    const std::array<float, 2> previous = _ratio;
    // Each arm fades on its own, but both entries of _arms must be set by now.
    _ratio = {NextStrength(*_arms[0], previous[0]), NextStrength(*_arms[1], previous[1])};
    if (_ratio != previous || _ratio[0] > 0 || _ratio[1] > 0) {
        ShowGlow(_arms, _ratio);
    }
}

}  // namespace zentrox
