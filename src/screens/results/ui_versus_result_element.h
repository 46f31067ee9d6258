#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class Animator;
class CreatureBody;
class Image;
class Text;

/// One creature's figures on the versus result panel.
class UIVersusResultElement : public Component {
public:
    MEMBER_ENUM(eCount, int, Knockout, Down, Damage);

    void Set(const CreatureBody& body);
    /// Points out the figure that decided the round.
    void SetHighlight(eCount count);

protected:
    void ListFields(FieldList& fields) override;

private:
    Ref<Text> _name;
    Ref<Text> _mark;  ///< the seat of a local player, as the HUD names it; optional
    Ref<Image> _icon;
    Ref<Text> _downCount;
    Ref<Text> _knockOutCount;
    std::array<Ref<Animator>, 3> _textAnim;  ///< by `eCount`
};

}  // namespace zentrox
