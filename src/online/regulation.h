#pragma once

#include "creatures/creature_type.h"
#include "engine/assets/asset.h"
#include "framework/match/input_type.h"
#include "gadgets/gadget_type.h"

namespace zentrox {

class Gadget;
class GadgetParameter;
class ParameterHolder;
class PCParameter;

/// The battle rules that the account service hands out.
// TODO(online): these answer as with no regulation active.
class Regulation {
public:
    static const Regulation* activeRegulation() { return nullptr; }

    std::string version;

    /// Seconds.
    static int rankMatchTimeLimt() { return 300; }
    /// The least seconds between two messages that drain a hyper gauge.
    static float hypInterval() { return 0.5f; }
    /// The factor on the stamina that a boost dash costs.
    static float boostDRatio() { return 1; }
    /// Physics steps after going down until struggling has its full effect.
    static int struggleDelay() { return 0; }
    static bool moveInAir() { return true; }
    /// A creature in the air stays level when its camera looks up.
    static bool bodyNormal() { return true; }
    /// A shot that meets a raised guard is stopped by it.
    static bool gunGuardable() { return false; }
    /// Zone damage does not charge the hyper gauge.
    static bool areaNoHyper() { return false; }

    /// It replaces tuning records.
    static bool isApplyRegulationParam() { return false; }
    static AssetRef<PCParameter> GetParam(eCreatureType /*type*/) { return nullptr; }
    static AssetRef<GadgetParameter> GetParam(eGadgetType /*type*/) { return nullptr; }
    static void Apply(eCreatureType /*type*/, eInputType /*input*/, Ref<ParameterHolder> /*holder*/) {}
    static void Apply(eGadgetType /*type*/, eInputType /*input*/, Ref<Gadget> /*gadget*/) {}
};

}  // namespace zentrox
