#pragma once

#include "battle/team.h"
#include "engine/scene/component.h"

namespace zentrox {

class UISelectorElement;

/// Makes the players' panels as they are needed, and seats them so that each team shares a row.
class UISelectorBase : public Component {
public:
    virtual int playerCount() const { return 0; }
    virtual void SetPlayerCount(int /*count*/) {}

    /// The panel that shows the slot now. Which one that is changes with the number of players.
    Ref<UISelectorElement> GetElement(int slot);
    int elementCount() const { return static_cast<int>(_elements.size()); }

protected:
    struct Seat {
        eTEAM_ID team;
        int position;  ///< on the screen, and in `_elements`
    };

    void ListFields(FieldList& fields) override;

    /// The seat of a slot among four.
    virtual Seat CalcTeamAndTarget(int slot) const;

    std::vector<Ref<UISelectorElement>> _elements;

private:
    std::vector<Ref<Transform>> _selectorElementParents;  ///< one for every two panels
    Ref<UISelectorElement> _element;                      ///< the hidden model of a panel
};

}  // namespace zentrox
