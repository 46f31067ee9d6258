#pragma once

#include "gadgets/skills/skill_type.h"
#include "touch/widgets/touch_stick.h"

namespace zentrox {

class CreatureBody;
class TextLocalizerBase;

/// One skill on the ring: a plate, the skill's own mark on it and its name below.
class UITouchSkillElement : public Component {
public:
    void SetSkill(eSkills skill) const;
    void SetTextEnabled(bool shown) const;
    /// The plate's colour and picture; the mark takes `markColor`, to stand out on a lit plate as on a dark one.
    void SetLook(Color color, const Sprite& sprite, Color markColor) const;

protected:
    void ListFields(FieldList& fields) override;

private:
    Ref<TextLocalizerBase> _text;
    Ref<Image> _image;
    Ref<Image> _mark;                                    ///< optional
    std::array<Sprite, ToInt(eSkills::Num) - 1> _marks;  ///< by skill, from the armour burst on
};

/// The skill button. A tap starts hyper mode. Held during hyper mode it opens a ring of skills, one of which is chosen
/// by dragging towards it and letting go.
class UITouchSkill : public UITouchStickBase {
public:
    /// Clockwise from the top.
    static constexpr std::array bindedSkills{eSkills::DAMA,  eSkills::HAMEHA, eSkills::HYPER,
                                             eSkills::KAIOH, eSkills::COPTER, eSkills::ENCHANT};

    /// `Selected` lasts from the release that chose a skill until the layout has forgotten the choice.
    MEMBER_ENUM(eState, int, None, Selecting, Selected);

    static std::string GetSkillName(eSkills skill);
    /// The chosen skill is charged, and waits for a tap.
    static bool skillReady();

    void SetActive(bool active) override;
    /// The drag from the button's middle.
    void SetStickValue(Vector2 value) override;
    /// The skill that the finger points at.
    eSkills selectedSkills() const { return selectedSkill == kNoSkill ? eSkills::None : bindedSkills[selectedSkill]; }
    void SetState(eState state) { _state = state; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnFrame() override;

private:
    static constexpr int kNoSkill = -1;

    enum class TextState { HyperRedy, Skillready, None };

    Routine BuildRing();
    void SetSelectedSkill(int index);
    void SetHighlight(int index, bool highlighted) const;
    void UpdateOpening(Ref<CreatureBody> player);
    void PlaceIcons() const;
    void UpdateButton(CreatureBody& player);
    void UpdateGauge(const CreatureBody& player) const;
    void OnChangeTextState(TextState state);

    Ref<TextLocalizerBase> _text;  ///< shown and hidden with its parent
    Ref<SceneObject> _tapHint;     ///< optional; says to tap again while a charged skill waits for it
    Ref<Image> _center;
    Ref<Image> _fillHex;  ///< how far the armour burst has been charged
    Sprite _default;
    Sprite _selected;
    Ref<UITouchSkillElement> _skill;  ///< copied for each skill that the creature has
    float _radius = 250;              ///< of the open ring, in canvas units

    std::array<Ref<UITouchSkillElement>, bindedSkills.size()> _skills;
    int selectedSkill = kNoSkill;
    bool _activated = false;    ///< the button is held
    float _activatedRatio = 0;  ///< how far the ring is open
    eState _state = eState::None;
    Observable<TextState> _textState;
};

}  // namespace zentrox
