/*
 * Fills one creature's row from its body and plays the highlight on a chosen figure.
 * UIVersusResult calls Set for each fighter first, and SetHighlight only when damage settles a
 * time-up.
 */
#include "screens/results/ui_versus_result_element.h"

#include "creatures/body/creature_body.h"
#include "creatures/creature_dictionary.h"
#include "engine/animation/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace zentrox {

REGISTER_COMPONENT(UIVersusResultElement);

void UIVersusResultElement::ListFields(FieldList& fields) {
    fields.Add("_name", _name);
    fields.Add("_mark", _mark);
    fields.Add("_icon", _icon);
    fields.Add("_downCount", _downCount);
    fields.Add("_knockOutCount", _knockOutCount);
    fields.Add("_textAnim", _textAnim);
}

void UIVersusResultElement::Set(const CreatureBody& body) {
    _name->SetText(body.dispName());
    // Two creatures of one kind are told apart by their seats.
    if (_mark) {
        _mark->SetText(body.playerMark());
        // An empty mark hides the label's object, and a later Set with a mark shows it again.
        _mark->object().SetActive(!body.playerMark().empty());
    }
    _downCount->SetText(std::to_string(body.downCount()));
    _knockOutCount->SetText(std::to_string(body.deadCount()));
    // A creature type without a dictionary entry leaves the icon's sprite as it was.
    if (const auto* kind = CreatureDictionary::Instance()->GetCreatureInfo(body.creatureType())) {
        _icon->SetSprite(kind->iconSprite());
    }
}

void UIVersusResultElement::SetHighlight(eCount count) {
    // `at` checks the index against the three animators; one that is inactive or disabled is
    // passed over without playing.
    if (const Ref<Animator> animator = _textAnim.at(ToInt(count)); animator->isActiveAndEnabled()) {
        animator->Play("Highlighted");
    }
}

}  // namespace zentrox
