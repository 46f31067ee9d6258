#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class AttackSensorScissor;
class Canvas;
class Gadget;
class IBattleCamera;

/// The gadgets of a battle: those that creatures brought, and those that the stage owns. The queries answer only with
/// one that any claw may take and that lies strictly within `range`.
class BattleGadgetManager : public SingletonBehaviour<BattleGadgetManager> {
public:
    using Gadgets = std::vector<Ref<Gadget>>;

    const Gadgets& allGadgets() const { return _gadgets; }
    void Resister(Ref<Gadget> gad) { AddOnce(_gadgets, gad); }
    void ResisterStage(Ref<Gadget> gad) { AddOnce(_gadgetsStage, gad); }
    void Remove(Ref<Gadget> gad);

    /// Clears away what the last wave dropped. The players' and the stage's gadgets stay.
    void DestoryElseEquiped() const;

    /// The nearest that `claw` may take, or that any claw may when none is given: a weapon coming back to its
    /// thrower is free only to the claw that threw it.
    Ref<Gadget> GetNearest(Vector3 pos, float range, Ref<AttackSensorScissor> claw = nullptr) const;
    /// The one on screen that is best for being near and for lying towards the unit vector `forward`.
    Ref<Gadget> GetNearestDirectional(Vector3 pos, Vector3 forward, float range, const IBattleCamera& came,
                                      const Canvas& scaler) const;
    /// The same among the stage's gadgets, on screen or not.
    Ref<Gadget> GetNearestStage(Vector3 pos, Vector3 forward, float range) const;

private:
    static void AddOnce(Gadgets& gadgets, Ref<Gadget> gadget);

    Gadgets _gadgets;
    Gadgets _gadgetsStage;
};

}  // namespace zentrox
