/*
 * Measures how much damage each creature stands before it goes down. The tester switches its
 * creatures on one at a time, and each one's test adds damage step by step until the first down is
 * counted, then sets the flag for which the tester waits.
 */
#include "creatures/tuning/down_tester.h"

#include "battle/battle_manager.h"
#include "creatures/body/creature_body.h"
#include "creatures/legs/leg_controller.h"
#include "creatures/tuning/parameter_holder.h"
#include "framework/startup/initializer.h"
#include "framework/util/object_extensions.h"
#include "input/ai/input_player_dummy.h"

namespace zentrox {

REGISTER_COMPONENT(DamageTest);
REGISTER_COMPONENT(DownTester);

Routine DamageTest::OnStartRoutine() {
    constexpr float kTimeScale = 10;
    constexpr float kDamagePerSecond = 5;

    Time::SetScale(kTimeScale);
    const Ref<CreatureBody> body = GetComponent<CreatureBody>();
    // The creature stands still, so walking does not affect the result.
    GetComponent<LegController>()->SetMoving({}, 0);
    while (body->downCount() == 0) {
        // The rate is scaled to one step: a step of 0.02 seconds would add 0.1.
        body->AddDamage(kDamagePerSecond * Time::kStepSeconds, true);
        co_await NextStep{};
    }
    Log::Info("{0} Down:{1}", body->dispName(), body->damageCount());
    _isFinished = true;
}

Routine DownTester::OnStartRoutine() {
    co_await Until([] { return Initializer::isReady() && BattleManager::isExists(); });

    for (const Ref<ParameterHolder>& holder : GetComponentsInChildren<ParameterHolder>(true)) {
        holder->ApplyDefaultScale();
        // Input and test are attached while the creature is still inactive, so both are there when
        // it is switched on.
        AddComponentIfNot<InputPlayerDummy>(holder->object());
        const Ref<DamageTest> test = AddComponentIfNot<DamageTest>(holder->object());

        holder->object().SetActive(true);
        while (!test->isFinished()) {
            co_await NextFrame{};
        }
        holder->object().SetActive(false);
    }
}

}  // namespace zentrox
