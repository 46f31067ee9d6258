#pragma once

#include "engine/core/callback.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class Text;
class uGuiPadSelection;

/// A keypad for the code of a private room.
class UINumpad : public SingletonBehaviour<UINumpad> {
public:
    void Activate(Callback<std::string> onEntered, Callback<> onCancel);

    /// In a full code, the digit replaces the last one.
    void Input(int digit);
    void Enter();
    /// The digits that were typed last.
    const std::string& code() const { return password; }
    void BackSpace();
    /// For the cancel input: it takes a digit back, or gives up when there is none.
    void Back();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void Initialize() override { object().SetActive(false); }
    void OnDisable() override;

private:
    void SetPassword(std::string digits);
    bool isFull() const { return std::ssize(password) >= _length; }

    Ref<Text> _text;
    int _length = 4;
    Ref<uGuiPadSelection> _padsel;
    Ref<SceneObject> _enter;
    Ref<SceneObject> _backspace;

    std::string password;
    Callback<std::string> _onEntered;
    Callback<> _onCancel;
};

}  // namespace zentrox
