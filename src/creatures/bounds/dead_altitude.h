#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// Marks the height below which a creature has left the arena.
class DeadAltitude : public SingletonBehaviour<DeadAltitude> {
public:
    static constexpr float kWithoutMarker = -100;

    static inline float altitude = kWithoutMarker;

    /// Below this a dropped item is gone. The lowest float where the stage sets none.
    static float itemDropAltitude();

protected:
    void ListFields(FieldList& fields) override;
    void Initialize() override { altitude = transform().position().y; }
    void OnDestroy() override;

private:
    float _itemDropAltitude = 0;  ///< 0 for none
};

}  // namespace zentrox
