#pragma once

#include <string>

#include "engine/core/enum.h"
#include "framework/match/match_rule.h"
#include "online/transport/match_info.h"

namespace zentrox {

NAMED_ENUM(eVersusHyper, int, Any, On, Off);

/// What a versus room plays, or what a search wants of one. As properties of a room its values are integers, and a
/// value of 0 (any) is neither published nor compared.
class SearchSetting {
public:
    MEMBER_ENUM(Filters, int, VersusRule, LocalPlayer, VersusHyper, UseCreature, Num);

    RoomFilter CreateFilter() const;
    /// Takes the keys it knows and ignores the others.
    void SetFilter(const RoomFilter& filter);

    /// Steps through `Any`, `Vs_Solo` and `Vs_Tag` in either direction.
    void ChangeVersusRule(int add);
    /// Steps through `Any`, `On` and `Off`.
    void ChangeHyperRule(int add);

    static std::string RuleToString(eMatchRule rule);
    static std::string HyperToString(eVersusHyper hyper);
    std::string RuleString() const;
    std::string HyperModeString() const;

    eMatchRule versusRule() const { return _versusRule; }
    void SetVersusRule(eMatchRule rule) { _versusRule = rule; }
    eVersusHyper versusHyper() const { return _versusHyper; }
    void SetVersusHyper(eVersusHyper hyper) { _versusHyper = hyper; }
    int creature() const { return _creature; }
    void SetCreature(int creature) { _creature = creature; }

    int localPlayer = 1;

private:
    eMatchRule _versusRule = eMatchRule::Any;
    eVersusHyper _versusHyper = eVersusHyper::Any;
    int _creature = 0;
};

}  // namespace zentrox
