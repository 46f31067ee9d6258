#pragma once

#include "engine/core/event.h"
#include "engine/scene/actions.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer.h"

namespace zentrox {

class Animator;
class Graphic;

/// Something that a player can point at and focus. It shows its state by tinting a graphic or through its animator.
class Control : public Component, public PointerListener {
public:
    MEMBER_ENUM(Transition, int, None, Tint, Animation);
    /// `Hovered` is under the mouse; `Highlighted` has the focus.
    enum class State { Normal, Hovered, Highlighted, Pressed, Disabled };

    /// A value for each state.
    template <class T>
    struct PerState {
        T normal, hovered, highlighted, pressed, disabled;

        const T& operator[](State state) const {
            const std::array values{&normal, &hovered, &highlighted, &pressed, &disabled};
            return *values.at(static_cast<size_t>(state));
        }

        void ListFields(FieldList& fields) {
            fields.Add("normal", normal);
            fields.Add("hovered", hovered);
            fields.Add("highlighted", highlighted);
            fields.Add("pressed", pressed);
            fields.Add("disabled", disabled);
        }
    };

    using Colors = PerState<Color>;
    using Triggers = PerState<std::string>;

    /// Its own flag.
    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// Its own flag, and the leave of the groups around it.
    bool IsInteractable() const;

    /// Makes it the focused control.
    void Focus();
    bool isFocused() const;
    State state() const;

    Transition transition() const { return _transition; }
    Ref<Graphic> graphic() const { return _graphic; }
    const Colors& colors() const { return _colors; }
    void SetColors(const Colors& colors);
    /// The one on its own object, if any.
    Ref<Animator> animator() const;
    /// The animator's triggers, which are named like the states unless set.
    const Triggers& triggers() const { return _triggers; }
    void SetTriggers(Triggers triggers) { _triggers = std::move(triggers); }
    /// Sets the animator's trigger for a state, whichever state the control is in.
    void Animate(State state);

    /// A press on it, usable or not, for those that own it from further up the tree: the pointer only tells the
    /// nearest object that listens.
    Event<const PointerEvent&> onPointerDown;

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    /// Called by the event system.
    virtual void OnFocusChanged(bool focused);

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnLateFrame() override { FollowState(); }
    void OnDisable() override;

private:
    void FollowState();
    void Show(State state);

    bool _interactable = true;
    Transition _transition = Transition::Tint;
    Ref<Graphic> _graphic;  ///< the one on its own object, unless set
    Colors _colors{Color::white, Color::white, Color::white, {0.75f, 0.75f, 0.75f, 1}, {0.6f, 0.6f, 0.6f, 0.5f}};
    Triggers _triggers{"Normal", "Hovered", "Highlighted", "Pressed", "Disabled"};

    State _shownState = State::Normal;
    bool _isHovered = false;
    bool _isPressed = false;
};

}  // namespace zentrox
