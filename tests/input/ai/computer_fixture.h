#pragma once

#include "input/ai/input_ai.h"
#include "input/ai/vosk_ai.h"
#include "tests/creatures/creature_fixture.h"

namespace zentrox {

/// A computer fighter, by default a Zwi at the origin, facing along z, for which a test supplies opponents.
class ComputerTest : public CreatureTest {
protected:
    template <class Input = InputAi>
    Ref<Input> EnterComputer(AI_FLAGS flags = AI_FLAGS::None, int level = 3, eCreatureType kind = eCreatureType::Zwi,
                             Vector3 position = {}) {
        self = Enter(kind, position);
        DestroyNow(self.input);
        const Ref<Input> own = self.body->object().AddComponent<Input>();
        input = own;
        ai = self.body->voskAi();
        ai->SetFlags(flags);
        ai->SetAiLevel(level);
        return own;
    }

    /// It faces the other way, and does nothing until its input is set.
    Fighter EnterEnemy(Vector3 position) { return Enter(eCreatureType::Zwi, position, 180, eTEAM_ID::P1); }

    [[nodiscard]] bool PlayUntilHurt(const Fighter& enemy, float seconds) {
        const float before = enemy.body->damageCount();
        return PlayUntil([&] { return enemy.body->damageCount() > before && self.arms->IsAnyArmPunching(); }, seconds);
    }

    Fighter self;
    Ref<InputAi> input;
    Ref<VoskAi> ai;
};

}  // namespace zentrox
