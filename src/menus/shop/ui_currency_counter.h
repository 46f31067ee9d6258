#pragma once

#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace zentrox {

class TextLocalizerBase;
class UiGroup;

/// A balance that counts up or down to each new value, with the change beside it for a moment.
class UICurrencyCounter : public Component {
public:
    /// Shows the balance as it stands, at once.
    void UpdateToCurrent();
    int shownValue() const { return currentSouls; }

    Event<> onChangeValueStart;
    Event<> onChangeValueEnd;

protected:
    void ListFields(FieldList& fields) override;
    Routine OnStartRoutine() override;
    void OnFrame() override;

    /// -1 while it is not known.
    virtual int balance() const = 0;
    /// False while the counter has nothing to show. The souls counter also hides during photo mode.
    virtual bool UpdateVisibility() = 0;
    Ref<UiGroup> group() const { return _group; }

private:
    Routine ChangeValue(int from, int to);

    Ref<TextLocalizerBase> _amount;
    Ref<TextLocalizerBase> _delta;  ///< optional
    Ref<UiGroup> _group;            ///< optional

    int nextSouls = 0;
    int currentSouls = 0;
    bool _started = false;
    RoutineHandle changingValue;
};

}  // namespace zentrox
