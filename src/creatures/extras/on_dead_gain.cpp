/*
 * Listens for the death of the creature on the same object, sends a souls effect from there to the
 * main player, and adds the souls to the saved total.
 */
#include "creatures/extras/on_dead_gain.h"

#include "battle/battle_manager.h"
#include "battle/effects/effects_manager.h"
#include "battle/effects/particle_controller.h"
#include "creatures/body/creature_body.h"
#include "framework/save/save_data_manager.h"
#include "screens/results/ui_result.h"

namespace zentrox {

REGISTER_COMPONENT(OnDeadGain);

void OnDeadGain::ListFields(FieldList& fields) { fields.Add("souls", souls); }

void OnDeadGain::OnStart() { GetComponent<CreatureBody>()->onDead.Subscribe(this, &OnDeadGain::OnDead); }

void OnDeadGain::OnDead() {
    const auto flight = EffectsManager::CommonEffect<OneshotParticleSouls>(CommonEffets::Souls, transform().position(),
                                                                           Vector3::up, eTEAM_ID::P0);
    const Ref<CreatureBody> player = BattleManager::isExists() ? BattleManager::Instance()->mainPlayer() : nullptr;
    // The effect is for show: without it or without a player, the souls are still paid below.
    if (flight && player) {
        flight->SetTarget(player->lookTarget());
    }

    // An ally takes half.
    const int earned = UIResult::helperEnable ? (souls + 1) / 2 : souls;
    SaveDataManager::Instance()->SetSouls(SaveDataManager::Instance()->souls() + earned);
}

}  // namespace zentrox
