#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/scene/component.h"
#include "screens/lobby/ui_network_waiting.h"

namespace zentrox {

class TextField;
class TextLocalizerBase;
class uGuiPadSelection;

/// The panel in which a player types a name. A name needs three characters; profane words are masked, a subclass may
/// check the name, and then the caller's follow-up runs.
class UINameInput : public Component {
public:
    /// Whether the name was taken, and the name as it stands then (or why it was not).
    using ValidateResult = std::function<void(bool, std::string)>;

    static constexpr int kMinLength = 3;  ///< in 16-bit text units

    /// Some name entry is open, so keys type and do not steer.
    static bool isNameInputing();

    void NameInputStart(const Callback<>& onFinished);
    /// Confirms the name: the field's submit, or the panel's accept button.
    void NameInputFinish();
    void Fadeout();

    std::string inputedName() const;
    void SetInputedName(const std::string& name);
    bool isActive() const;

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnDisable() override { Uncount(); }

    /// The base takes the name as it is, at once.
    virtual void ValidateName(const std::string& name, ValidateResult result) { result(true, name); }
    virtual void OnNameInputFinish() {}

    Ref<TextField> _inputField;

private:
    void Uncount();

    std::function<void()> onNameInputFinish;
    Ref<uGuiPadSelection> _pad;  ///< optional, on the same object
    bool _ignoreValidation = false;

    static inline std::vector<Ref<UINameInput>> _count;
};

/// Sets the account's user name, which the account service must accept first.
class UIUserNameInput : public UINameInput {
protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;
    void ValidateName(const std::string& name, ValidateResult result) override;
    void OnNameInputFinish() override;

private:
    void AskService(const std::string& name, const UINetworkWaiting::CancelAction& wait, const ValidateResult& result);
    Routine LoginThenAsk(std::string name, UINetworkWaiting::CancelAction wait, ValidateResult result);

    Ref<TextLocalizerBase> _error;  ///< optional
};

}  // namespace zentrox
