#include "online/transport/search_setting.h"

#include "framework/localization/localization.h"

namespace zentrox {

namespace {

// What a listed room may carry: rule and hyper mode are single steps, a creature fits in two digits.
constexpr int kMostLocalPlayers = 2;
constexpr int kMostCreature = 99;

int Cycle(int value, int add) { return ((value + add) % 3 + 3) % 3; }

}  // namespace

RoomFilter SearchSetting::CreateFilter() const {
    return {{ToInt(Filters::VersusRule), ToInt(_versusRule)},
            {ToInt(Filters::LocalPlayer), localPlayer},
            {ToInt(Filters::VersusHyper), ToInt(_versusHyper)},
            {ToInt(Filters::UseCreature), _creature}};
}

void SearchSetting::SetFilter(const RoomFilter& filter) {
    for (const auto& [key, value] : filter) {
        switch (key) {
            case ToInt(Filters::VersusRule):
                if (value >= 0 && value <= ToInt(eMatchRule::Variable)) {
                    _versusRule = static_cast<eMatchRule>(value);
                }
                break;
            case ToInt(Filters::LocalPlayer):
                if (value >= 0 && value <= kMostLocalPlayers) {
                    localPlayer = value;
                }
                break;
            case ToInt(Filters::VersusHyper):
                if (value >= 0 && value <= ToInt(eVersusHyper::Off)) {
                    _versusHyper = static_cast<eVersusHyper>(value);
                }
                break;
            case ToInt(Filters::UseCreature):
                if (value >= 0 && value <= kMostCreature) {
                    _creature = value;
                }
                break;
            default:
                break;
        }
    }
}

void SearchSetting::ChangeVersusRule(int add) { _versusRule = static_cast<eMatchRule>(Cycle(ToInt(_versusRule), add)); }

void SearchSetting::ChangeHyperRule(int add) {
    _versusHyper = static_cast<eVersusHyper>(Cycle(ToInt(_versusHyper), add));
}

std::string SearchSetting::RuleToString(eMatchRule rule) {
    switch (rule) {
        case eMatchRule::Vs_Solo:
            return Localization::Get(LocalizedTextKey::VS_DUEL);
        case eMatchRule::Vs_Tag:
            return Localization::Get(LocalizedTextKey::VS_TAG);
        case eMatchRule::Variable:
            return Localization::Get(LocalizedTextKey::UI_VARIABLE);
        default:
            return Localization::Get(LocalizedTextKey::VS_ANY);
    }
}

std::string SearchSetting::HyperToString(eVersusHyper hyper) {
    switch (hyper) {
        case eVersusHyper::On:
            return Localization::Get(LocalizedTextKey::UI_ENABLE);
        case eVersusHyper::Off:
            return Localization::Get(LocalizedTextKey::UI_DISABLE);
        default:
            return Localization::Get(LocalizedTextKey::VS_ANY);
    }
}

std::string SearchSetting::RuleString() const {
    return Localization::Get(LocalizedTextKey::ONLINE_RULE) + ":" + RuleToString(_versusRule);
}

std::string SearchSetting::HyperModeString() const {
    return Localization::Get(LocalizedTextKey::WORD_HYPERMODE) + ":" + HyperToString(_versusHyper);
}

}  // namespace zentrox
