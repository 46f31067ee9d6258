#pragma once

#include "engine/scene/actions.h"
#include "engine/scene/component.h"

namespace zentrox {

/// Keeps its object shown for as long as anybody needs it.
class ActivatorCount : public Component {
public:
    void AddCount();
    void RemoveCount();

private:
    int _count = 0;
};

/// Counts as a user of an `ActivatorCount` while it is enabled.
class ActivatorOnEnableCount : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<ActivatorCount> _target;
};

/// Calls what content has bound to its being enabled and disabled.
class EventsInvoker : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override { _onEnableEvent.Raise(); }
    void OnDisable() override { _onDisableEvent.Raise(); }

private:
    BoundEvent<> _onEnableEvent;
    BoundEvent<> _onDisableEvent;
};

}  // namespace zentrox
