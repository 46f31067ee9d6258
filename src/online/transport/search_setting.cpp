/*
 * Converts a versus room's settings between typed fields, integer room properties, digit strings
 * and localized labels. Values from outside, whether room properties or a digit string, pass
 * through SetFilter, which checks each against its key's bounds before storing it. The Change
 * methods step a field through its first three values and wrap at both ends.
 */
#include "online/transport/search_setting.h"

#include <algorithm>

#include "engine/core/format.h"
#include "framework/localization/localization.h"

namespace zentrox {

namespace {

// What a listed room may carry: rule and hyper mode are single steps, a creature fits in two digits.
constexpr int kMostLocalPlayers = 2;
constexpr int kMostCreature = 99;

// The remainder of a negative number is negative in C++, hence the second + 3 and % 3. Stepping
// back from 0: -1 % 3 is -1, plus 3 is 2, so 0 goes to 2. A value above 2 is also folded into 0 to
// 2.
int Cycle(int value, int add) { return ((value + add) % 3 + 3) % 3; }

}  // namespace

// All four keys are present, those with value 0 included, so a reader of the map sees every
// setting.
RoomFilter SearchSetting::CreateFilter() const {
    return {{ToInt(Filters::VersusRule), ToInt(_versusRule)},
            {ToInt(Filters::LocalPlayer), localPlayer},
            {ToInt(Filters::VersusHyper), ToInt(_versusHyper)},
            {ToInt(Filters::UseCreature), _creature}};
}

// Each entry stands by itself: a value out of bounds leaves its field as it was, while the other
// entries still apply.
void SearchSetting::SetFilter(const RoomFilter& filter) {
    for (const auto& [key, value] : filter) {
        switch (key) {
            case ToInt(Filters::VersusRule):
                // The cast accepts any integer, so this check is what keeps an unnamed rule out of
                // the field.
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
        // Any lands here, as does a value without a case of its own.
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
    // The pattern joining label and value is itself localized, so a language can set its own order
    // and punctuation.
    return Format(Localization::Get("LABELLED_VALUE"), Localization::Get(LocalizedTextKey::ONLINE_RULE),
                  RuleToString(_versusRule));
}

std::string SearchSetting::HyperModeString() const {
    return Format(Localization::Get("LABELLED_VALUE"), Localization::Get(LocalizedTextKey::WORD_HYPERMODE),
                  HyperToString(_versusHyper));
}

std::string SearchSetting::RuleToFilter(eMatchRule rule) {
    return rule == eMatchRule::Any ? "" : std::to_string(ToInt(rule));
}

std::string SearchSetting::HyperToFilter(eVersusHyper hyper) {
    return hyper == eVersusHyper::Any ? "" : std::to_string(ToInt(hyper));
}

// Position matters, because CalcFromFilter reads by index. Rule 1, 2 local players, hyper mode 2
// and creature 5 give "12205"; without the D2 padding the creature would take one digit and the
// text would be too short to read back.
std::string SearchSetting::FilterString() const {
    return Format("{0}{1}{2}{3:D2}", ToInt(_versusRule), localPlayer, ToInt(_versusHyper), _creature);
}

std::string SearchSetting::SearchString() const {
    if (_versusRule == eMatchRule::Any) {
        return "";
    }
    // The result is the beginning of the FilterString for the same settings: rule 1 with 2 local
    // players gives "12", and with 0 it gives "1".
    return localPlayer != 0 ? Format("{0}{1}", ToInt(_versusRule), localPlayer) : std::to_string(ToInt(_versusRule));
}

void SearchSetting::CalcFromFilter(std::string_view text) {
    // The length test must come first, since the scan runs over filterLength characters. Anything
    // after the fifth is ignored. With digits assured, "12245" yields rule 1, hyper mode 2 and
    // creature 4 * 10 + 5 = 45, and the 2 at index 1 is passed over.
    if (text.size() < filterLength ||
        !std::all_of(text.begin(), text.begin() + filterLength, [](char c) { return c >= '0' && c <= '9'; })) {
        return;
    }
    // The same bounds as a room's properties: a digit that names no rule or hyper mode leaves the value as it was.
    SetFilter({{ToInt(Filters::VersusRule), text[0] - '0'},
               {ToInt(Filters::VersusHyper), text[2] - '0'},
               {ToInt(Filters::UseCreature), (text[3] - '0') * 10 + (text[4] - '0')}});
}

// The 3 matches the modulus in Cycle and, for local players, the accepted values 0 to 2.
int SearchSetting::GetFilterRange(Filters key) {
    switch (key) {
        case Filters::VersusRule:
        case Filters::LocalPlayer:
        case Filters::VersusHyper:
            return 3;
        default:
            return 0;
    }
}

}  // namespace zentrox
