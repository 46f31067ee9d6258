#pragma once

#include <string>
#include <string_view>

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

    /// Empty for `Any`, else the value in decimal.
    static std::string RuleToFilter(eMatchRule rule);
    static std::string HyperToFilter(eVersusHyper hyper);
    /// Rule, local players, hyper mode and the creature in two digits: "21107".
    std::string FilterString() const;
    /// Empty for any rule; else the rule, followed by the local players unless they are 0.
    std::string SearchString() const;
    /// Reads a `FilterString` back, all but the local players. A shorter text, or one that is not all digits, changes
    /// nothing.
    void CalcFromFilter(std::string_view text);
    /// How many values a key steps through: 3, or 0 for a key that is not stepped.
    static int GetFilterRange(Filters key);

    /// The length of a `FilterString` of single-digit values.
    static constexpr size_t filterLength = 5;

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
