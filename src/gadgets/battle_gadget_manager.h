#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class Gadget;

/// The gadgets that lie about in a battle. TODO(gadgets)
class BattleGadgetManager : public SingletonBehaviour<BattleGadgetManager> {
public:
    Ref<Gadget> GetNearest(Vector3 /*pos*/, float /*range*/) const { return nullptr; }
    Ref<Gadget> GetNearestStage(Vector3 /*pos*/, Vector3 /*forward*/, float /*range*/) const { return nullptr; }
};

}  // namespace zentrox
