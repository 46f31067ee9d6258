/*
 * Spawns a computer-run creature of the chosen kind on side P1 at this object, and hangs a damage
 * readout under the same object once the creature arrives. The start routine waits for the
 * factory, saves and overwrites the shared practice AI mode, then leaves the rest to the spawn
 * callback; destruction puts the mode back.
 */
#include "battle/tutorial/practice_sandbag.h"

#include "creatures/body/creature_body.h"
#include "creatures/spawning/creature_factory.h"
#include "engine/scene/scene_object.h"
#include "screens/battle/hud/ui_practice_damage.h"

namespace zentrox {

REGISTER_COMPONENT(PracticeSandbag);

void PracticeSandbag::ListFields(FieldList& fields) {
    fields.Add("_kind", _kind);
    fields.Add("_readout", _readout);
}

Routine PracticeSandbag::OnStartRoutine() {
    co_await Until([] { return CreatureFactory::isExists(); });
    // The computer of the arena stands still while the sandbag is out; a sparring partner fights as it is set.
    _modeBefore = InputAi::practiceAiMode;
    InputAi::practiceAiMode = InputAi::PracticeAiMode::STOP;
    _holdsStill = true;
    PlayerInfo info;
    info.creatureType = _kind;
    info.inputType = eInputType::Cpu;
    info.SetTeamId(eTEAM_ID::P1);
    info.playerIndex = 1;
    CreatureFactory::Instance()->Spawn(info, transform(), {this, &PracticeSandbag::OnSpawned});
}

void PracticeSandbag::OnDestroy() {
    // Destroyed while still waiting for the factory, the sandbag has saved no mode, and writing
    // `_modeBefore` would force NORMAL.
    if (_holdsStill) {
        InputAi::practiceAiMode = _modeBefore;
    }
}

void PracticeSandbag::OnSpawned(Ref<SceneObject> creature) {
    _body = creature ? creature->GetComponent<CreatureBody>() : nullptr;
    if (!_body || !_readout) {
        return;
    }
    const Ref<SceneObject> readout = Instantiate(_readout, transform());
    if (const Ref<UIPracticeDamage> damage = readout->GetComponentInChildren<UIPracticeDamage>(true)) {
        damage->SetBody(_body);
    }
}

}  // namespace zentrox
