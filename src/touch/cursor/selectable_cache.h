#pragma once

#include "engine/ui/controls/control.h"

namespace zentrox {

/// The control under a cursor now and a frame ago. A finger moves the cursor as it lands, so only the earlier one
/// tells a second tap from a first.
template <class T>
struct SelectableCache {
    void Update(Ref<Control> control) { prevSelectable = std::exchange(currentSelectable, control); }

    Ref<T> GetPrevSelectableClass() const { return prevSelectable ? prevSelectable->GetComponent<T>() : nullptr; }

    Ref<Control> currentSelectable;
    Ref<Control> prevSelectable;
};

}  // namespace zentrox
