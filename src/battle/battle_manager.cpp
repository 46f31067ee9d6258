#include "battle/battle_manager.h"

#include "creatures/body/creature_body.h"

namespace zentrox {

REGISTER_COMPONENT(BattleManager);

void BattleManager::AddMember(eTEAM_ID team, SceneObject& creature) {
    _teamMembers[team].push_back(creature.GetComponent<CreatureBody>());
}

void BattleManager::RemoveMember(eTEAM_ID team, SceneObject& creature) {
    if (const auto members = _teamMembers.find(team); members != _teamMembers.end()) {
        std::erase(members->second, creature.GetComponent<CreatureBody>());
    }
}

const BattleManager::Members* BattleManager::GetMembers(eTEAM_ID team) const {
    const auto members = _teamMembers.find(team);
    return members == _teamMembers.end() ? nullptr : &members->second;
}

Ref<CreatureBody> BattleManager::mainPlayer() const {
    // TODO(battle): prefer the local creature that a player steers.
    const Members* members = GetMembers(eTEAM_ID::P0);
    return members && !members->empty() ? members->front() : nullptr;
}

Ref<CreatureBody> BattleManager::GetNearestDeadAlly(Ref<CreatureBody> myBody, eTEAM_ID team, float range) const {
    const Members* members = GetMembers(team);
    if (!members) {
        return nullptr;
    }
    Ref<CreatureBody> nearest;
    float nearestDistance = kInfinity;
    for (const Ref<CreatureBody>& ally : *members) {
        if (!ally || ally == myBody || !ally->isDead()) {
            continue;
        }
        const float distance = ProjectOnPlane(ally->centerPos() - myBody->centerPos(), Vector3::up).magnitude();
        if (distance < nearestDistance && distance < ally->bodyRadius() + range) {
            nearest = ally;
            nearestDistance = distance;
        }
    }
    return nearest;
}

}  // namespace zentrox
