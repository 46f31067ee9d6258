/*
 * Hands out the panel for a slot, making panels as they are asked for and pointing the right one
 * at the slot's player, team and share of the screen on each call.
 */
#include "menus/versus/ui_selector_base.h"

#include "menus/versus/ui_selector_element.h"

namespace zentrox {

void UISelectorBase::ListFields(FieldList& fields) {
    fields.Add("_selectorElementParents", _selectorElementParents);
    fields.Add("_element", _element);
}

UISelectorBase::Seat UISelectorBase::CalcTeamAndTarget(int slot) const {
    // With this table slot 1 of four sits at position 2 for P0; with fewer players GetElement
    // gives it position 1 for P1.
    constexpr std::array<Seat, 4> kSeats{{{eTEAM_ID::P0, 0}, {eTEAM_ID::P0, 2}, {eTEAM_ID::P1, 1}, {eTEAM_ID::P1, 3}}};
    return kSeats.at(slot);
}

Ref<UISelectorElement> UISelectorBase::GetElement(int slot) {
    const bool isTagMate = slot > 0 && playerCount() == 4;
    const Seat seat = isTagMate ? CalcTeamAndTarget(slot) : Seat{static_cast<eTEAM_ID>(slot % 2), slot};

    while (elementCount() <= seat.position) {
        const int made = elementCount();
        const Ref<UISelectorElement> panel = Instantiate(_element, _selectorElementParents.at(made / 2));
        _elements.push_back(panel);
        panel->instantiateIndex = made;
        panel->SetPlayerIndex(made);
        panel->object().SetActive(true);
    }

    const Ref<UISelectorElement> panel = _elements[seat.position];
    panel->SetPlayerIndex(slot);
    panel->SetTeamId(seat.team);
    panel->SetSplit(seat.position, playerCount());
    // Comes last, since it acts on the change that the setters above have noted, and clears it.
    panel->Reflesh();
    return panel;
}

}  // namespace zentrox
