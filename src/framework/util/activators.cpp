/*
 * Shows an object while its count of users is above zero, and passes enabling and disabling on to
 * bound events. ActivatorOnEnableCount pairs one AddCount with one RemoveCount, so the count
 * returns to 0 when the last user is disabled.
 */
#include "framework/util/activators.h"

namespace zentrox {

REGISTER_COMPONENT(ActivatorCount);
REGISTER_COMPONENT(ActivatorOnEnableCount);
REGISTER_COMPONENT(EventsInvoker);

void ActivatorCount::AddCount() {
    if (++_count == 1) {
        object().SetActive(true);
    }
}

void ActivatorCount::RemoveCount() {
    // Each call must answer an earlier AddCount. From a count of -1, the next AddCount would reach
    // only 0 and show nothing.
    if (--_count == 0) {
        object().SetActive(false);
    }
}

void ActivatorOnEnableCount::ListFields(FieldList& fields) { fields.Add("_target", _target); }

void ActivatorOnEnableCount::OnEnable() {
    if (_target) {
        _target->AddCount();
    }
}

void ActivatorOnEnableCount::OnDisable() {
    if (_target) {
        _target->RemoveCount();
    }
}

void EventsInvoker::ListFields(FieldList& fields) {
    fields.Add("_onEnableEvent", _onEnableEvent);
    fields.Add("_onDisableEvent", _onDisableEvent);
}

}  // namespace zentrox
