/*
 * Connects a component to the services around it: changes of its enabled state go to `Lifecycle`,
 * routines to `RoutineScheduler`, and field and action lists are built afresh on each request from
 * what the subclass names.
 */
#include "engine/scene/component.h"

#include "engine/core/text.h"
#include "engine/scene/actions.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/routine_scheduler.h"

namespace zentrox {

const std::string& Component::name() const { return _object->name(); }

std::string Component::Describe() const { return Format("{0} ({1})", _object->path(), TypeName(typeid(*this))); }

void Component::SetEnabled(bool enabled) {
    _enabled = enabled;
    Lifecycle::Reconcile(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return RoutineScheduler::Start(*this, std::move(routine)); }

FieldList Component::fieldList() {
    FieldList fields;
    fields.Add("enabled", _enabled);
    ListFields(fields);
    return fields;
}

ActionList Component::actionList() {
    ActionList actions;
    ListActions(actions);
    return actions;
}

void Component::NotifyFieldsChanged() {
    // A write to "enabled" through the field list bypasses `SetEnabled`, so the running state is
    // brought into line here, before the component hears of the change.
    Lifecycle::Reconcile(*this);
    if (isCreated()) {
        Guarded(*this, "OnFieldsChanged", [this] { OnFieldsChanged(); });
    }
}

void ReportHookFailure(const Component& component, std::string_view hook, const std::exception& error) {
    Log::Error("{0} {1}: {2}", component.Describe(), hook, error.what());
}

}  // namespace zentrox
