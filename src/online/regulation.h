#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "creatures/creature_type.h"
#include "engine/assets/asset.h"
#include "engine/core/enum.h"
#include "framework/match/input_type.h"
#include "gadgets/gadget_type.h"
#include "net/sync/sync_types.h"

namespace zentrox {

class FieldList;
class Gadget;
class GadgetParameter;
class ParameterHolder;
class PCParameter;

/// Where a regulation's tuning records apply.
FLAGS_ENUM(eRegulationApplyFlag, int, None = 0, Rankmatch = 1, FreeMatch = 2, RankAndFreeMach = 3, LocalMatch = 4,
           All = 7);

/// Battle rules and tuning records that the account service hands out, so that battles can be balanced without a
/// new release. At most one is in force. Creature and gadget code asks for the rules as it needs them.
class Regulation {
public:
    struct BattleOption {
        void ListFields(FieldList& fields);

        bool _gunGuardable = false;
        bool _carryGadget = false;
        int _rankmatchTimelimit = 0;  ///< seconds
        float _boostDRatio = 1;
        eSpinMode _spinMode = eSpinMode::ForcePrecise;
        int _struggleDelay = 0;  ///< physics steps
        bool _areaNoHyper = false;
        float _hypInterv = 0;  ///< seconds
        bool _spinInput = true;
        int _matchingVersion = 0;
        int _skillRenkin = 0;
        bool _bodyNormal = false;
        bool _hypA = false;
        bool _movInA = false;
        float _areaDt = 1;
        float _spinStam = 0.5f;
    };

    /// Field overrides for the component of one kind of gadget.
    struct GagetComponent {
        void ListFields(FieldList& fields);

        eGadgetType _gadgetType = eGadgetType::None;
        std::string _serialized;  ///< a JSON object of the component's fields
    };

    /// Reads a regulation; null, after logging why, when the text is not one. Tuning records are laid over the
    /// catalogues' own.
    static std::shared_ptr<const Regulation> Read(std::string_view text);

    /// Null when none is in force.
    static const Regulation* activeRegulation() { return _active.get(); }
    static void SetActiveRegulation(std::shared_ptr<const Regulation> regulation) { _active = std::move(regulation); }
    static bool isRegulationActive() { return _active != nullptr; }

    /// Seconds.
    static int rankMatchTimeLimt();
    static bool gunGuardable();
    /// The factor on the stamina that a boost dash costs.
    static float boostDRatio();
    static eSpinMode spinMode();
    /// Physics steps after going down until struggling has its full effect.
    static int struggleDelay();
    /// Zone damage counts as used hyper.
    static bool areaNoHyper();
    /// The least seconds between two messages that drain a hyper gauge.
    static float hypInterval();
    static bool spinInput();
    static int skillRenkin();
    static bool hypArea();
    static bool moveInAir();
    /// A creature in the air stays level when its camera looks up.
    static bool bodyNormal() { return true; }
    static float areaDot();
    /// The least stamina of a spinning creature's arms; 0 or less for none.
    static float spinStam();
    /// Replaces `version` when the regulation names one.
    static void ModMatchingVersion(int& version);

    /// The tuning records replace the catalogues' in this battle.
    static bool isApplyRegulationParam();
    static AssetRef<PCParameter> GetParam(eCreatureType type);
    static AssetRef<GadgetParameter> GetParam(eGadgetType type);
    static void Apply(eCreatureType type, eInputType input, Ref<ParameterHolder> holder);
    static void Apply(eGadgetType type, eInputType input, Ref<Gadget> gadget);

    void ListFields(FieldList& fields);

    std::string _version;
    BattleOption _battleOption;
    eRegulationApplyFlag _applyFlag = eRegulationApplyFlag::None;
    bool _applyCrossPlatfrom = false;
    std::vector<std::string> _serializedCreatures;
    std::vector<std::string> _serializedGadgets;
    std::vector<GagetComponent> _serializedGadgetComponents;

    std::map<eCreatureType, AssetRef<PCParameter>> _creatures;
    std::map<eGadgetType, AssetRef<GadgetParameter>> _gadgets;

private:
    static const BattleOption* options() { return _active ? &_active->_battleOption : nullptr; }

    [[clang::no_destroy]] static inline std::shared_ptr<const Regulation> _active;
};

}  // namespace zentrox
