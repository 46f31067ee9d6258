#pragma once

#include "engine/core/callback.h"
#include "engine/scene/component.h"
#include "engine/ui/sprite.h"

namespace zentrox {

class Button;
class Image;
class TextLocalizerBase;
class uGuiPadSelection;

/// A modal question or notice. An action runs before the dialog closes, so it cannot reopen the same dialog.
class UIDialog : public Component {
public:
    /// For `selection`: the cursor starts where the content puts it.
    static constexpr int kDefaultSelection = -1;

    /// Opens with two buttons.
    virtual void Put(const std::string& text, Callback<> decide, Callback<> cancel, int selection = kDefaultSelection);
    /// Opens with one button.
    virtual void PutConfirm(const std::string& text, Callback<> decide);
    virtual void Deactivate();

    virtual void Decide();
    void Cancel();
    /// For the cancel input: it declines a question and closes a notice.
    void Back();

    /// Opening an open dialog clears its icon, so set it afterwards.
    void SetIcon(const Sprite& sprite);
    bool isDecideActive() const;
    void SetDecideActive(bool active);

    Callback<> decideAction;
    Callback<> cancelAction;

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnDisable() override { SetIcon(nullptr); }

    /// Opens afresh, so that the opening animation plays.
    void Restart();

    Ref<Button> _decideButton;
    Ref<Button> _cancelButton;  ///< optional
    Ref<uGuiPadSelection> _padSelection;
    Ref<TextLocalizerBase> _text;
    Ref<Image> _icon;  ///< optional

private:
    void Open(const std::string& text, bool isQuestion);
};

/// Offers help to a player who continues after losing a campaign battle.
class UIDialogHelper : public UIDialog {};

/// A sign that stays up whatever is pressed.
class UIDialogReserve : public UIDialog {
public:
    static Ref<UIDialogReserve> Instance() { return _instance; }
    static bool isActive() { return _instance && _instance->isActiveAndEnabled(); }

    void PutConfirm(const std::string& /*text*/, Callback<> /*decide*/) override { object().SetActive(true); }
    void Decide() override {}

protected:
    void OnCreate() override;

private:
    static inline Ref<UIDialogReserve> _instance;
};

}  // namespace zentrox
