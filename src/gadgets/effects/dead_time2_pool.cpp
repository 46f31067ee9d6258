/*
 * Restarts a countdown on each enabling and stops the old one first, so an object shown again
 * early gets its full time.
 */
#include "gadgets/effects/dead_time2_pool.h"

#include "framework/pools/pool_manager.h"

namespace zentrox {

REGISTER_COMPONENT(DeadTime2Pool);

void DeadTime2Pool::OnEnable() {
    _currentCoroutine.Stop();
    _currentCoroutine = StartRoutine(ReturnLater());
}

Routine DeadTime2Pool::ReturnLater() {
    co_await Seconds(_time);
    PoolManager::PushInstance(object());
}

}  // namespace zentrox
