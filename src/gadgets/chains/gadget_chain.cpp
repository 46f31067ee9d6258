#include "gadgets/chains/gadget_chain.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "gadgets/chains/gadget_chain_hook.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetChain);

void GadgetChain::ListFields(FieldList& fields) {
    Gadget::ListFields(fields);
    fields.Add("_chains", _chains);
    fields.Add("_velocity", _velocity);
    fields.Add("_hook", _hook);
}

void GadgetChain::OnStart() {
    Gadget::OnStart();
    for (const Ref<RigidBody>& link : _chains) {
        _chainColliders.push_back(link->GetComponent<Collider>());
        _renderers.push_back(link->GetComponent<Renderer>());
        _joints.push_back(link->GetComponent<Joint>());
        link->SetKinematic(true);
        _chainlpos.push_back(link->transform().localPosition());
        _chainrot.push_back(link->transform().localRotation());
        Show(_renderers.size() - 1, false);
    }
    if (!_chains.empty()) {
        _localPosOrg = _chainlpos.front();
    }
    if (_hook) {
        _hook->SetGadget(this);
        _hook->SetTeam(teamId());
    }
}

void GadgetChain::OnTeamChange(eTEAM_ID team) {
    Gadget::OnTeamChange(team);
    if (_hook) {
        _hook->SetTeam(team);  // or a holder's hook would catch its own side
    }
}

void GadgetChain::Show(size_t link, bool shown) const {
    if (_chainColliders.at(link)) {
        _chainColliders[link]->SetEnabled(shown);
    }
    if (_renderers.at(link)) {
        _renderers[link]->SetEnabled(shown);
    }
}

void GadgetChain::Invoke() {
    if (_chainState == eCHAIN_STATE::READY && _exec == 0) {
        Shoot();
    }
    _exec = 3;
}

void GadgetChain::Shoot() {
    if (_chains.empty()) {
        return;
    }
    Gadget::Invoke();
    for (size_t link = 1; link < _chains.size(); ++link) {
        _chains[link]->SetKinematic(false);
        _chains[link]->AddForce(_chains[link]->transform().forward() * _velocity, Push::VelocityChange);
    }
    _currentChain = static_cast<int>(_chains.size()) - 1;
    _shotTime = Time::now();
    StartRoutine(MoveRoot());
    StartRoutine(ShowLinks());
    _accel = true;
    if (_hook) {
        _hook->SetCanHook(true);
    }
    _chainState = eCHAIN_STATE::SHOOTED;
}

Routine GadgetChain::MoveRoot() {
    const Ref<RigidBody> root = _chains.front();
    co_await NextStep{};
    if (!root) {
        co_return;
    }
    root->SetKinematic(true);
    while (root && root->transform().localPosition().z < 0) {
        Vector3 place = root->transform().localPosition();
        place.z = std::min(0.0f, place.z + _velocity * Time::kStepSeconds);
        root->transform().SetLocalPosition(place);
        co_await NextStep{};
    }
    // The root stays where it came to, at the mouth, as the one fast point of the row: were it loose, the row's
    // weight would slide it back down the barrel, and a reel would have nothing to wind.
    _chainState = eCHAIN_STATE::RELOAD;
}

Routine GadgetChain::ShowLinks() {
    const int count = static_cast<int>(_chains.size());
    while (_currentChain > 0) {
        if (_currentChain > count / 2 && _accel && count > 1) {
            for (int link = 1; link < count; ++link) {
                _chains[link]->SetVelocity(transform().forward() * _velocity);
            }
        }
        if (_chains[_currentChain]->transform().localPosition().z > 0) {
            Show(_currentChain, true);
            --_currentChain;
        }
        co_await NextStep{};
    }
}

void GadgetChain::OnStep() {
    Gadget::OnStep();
    if (_hook && _hook->isHooked()) {
        _accel = false;  // a hooked head is no longer pushed on
    }
    if (_chainState == eCHAIN_STATE::RELOAD && _exec > 0) {
        ReelStep();
    }
    _exec = std::max(0, _exec - 1);
}

void GadgetChain::ReelStep() {
    const Ref<RigidBody> root = _chains.front();
    const int count = static_cast<int>(_chains.size());
    const Vector3 place = root->transform().localPosition();
    if (place.z > _localPosOrg.z) {
        const float z = std::max(place.z - _velocity * Time::kStepSeconds * 0.5f, _localPosOrg.z);
        _currentChain = std::clamp(static_cast<int>(std::floor(z * count / _localPosOrg.z)), 0, count - 1);
        for (int link = 0; link < _currentChain; ++link) {
            Show(link, false);
        }
        Transform& bound = _chains[_currentChain]->transform();
        bound.SetLocalPosition({0, 0, bound.localPosition().z});
        root->transform().SetLocalPosition({place.x, place.y, z});
        return;
    }
    for (int link = 0; link < count; ++link) {
        _chains[link]->transform().SetLocalPose(_chainlpos[link], _chainrot[link]);
        _chains[link]->SetKinematic(true);
        Show(link, false);
    }
    _chainState = eCHAIN_STATE::READY;
    if (_hook) {
        _hook->SetCanHook(false);  // which lets go first
    }
}

/// Shoots at a rival beyond its claws but within the row's length, and reels in with every other press once the head
/// has caught something or has flown out its length: reeled in at once, the row would be back before it met anyone.
bool GadgetChain::GetAiTrigger(bool& trigger, Ref<VoskAi> ai) {
    constexpr float kShootDistance = 4;
    constexpr float kShootRange = 7;
    constexpr float kFlightSeconds = 0.8f;
    bool wanted = false;
    if (_chainState == eCHAIN_STATE::READY) {
        wanted = ai && ai->targetDistance() > kShootDistance && ai->targetDistance() < kShootRange;
    } else if (_chainState == eCHAIN_STATE::RELOAD) {
        wanted = (_hook && _hook->isHooked()) || Time::now() - _shotTime > kFlightSeconds;
    }
    _aiPress = wanted && !_aiPress;
    trigger = _aiPress;
    return true;
}

}  // namespace zentrox
