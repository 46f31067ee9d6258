#pragma once

#include <array>

#include "engine/scene/component.h"

namespace zentrox {

class TextLocalizerBase;
class UISpMoney;
class UiGroup;

/// While one of its front panels is open, the account's two currencies, each on its own, in place of their sum.
class UISpMoneyPaid : public Component {
public:
    static constexpr std::array<const char*, 2> currency{"SP", "RP"};

    /// Shows the amount at once.
    void SetPrice(int index, int amount);

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnFrame() override;

private:
    /// Counts from one amount to the other, without a change beside it.
    Routine ChangeValue(int index, int from, int to);

    std::array<Ref<TextLocalizerBase>, 2> _amount;
    std::array<int, 2> _current{-1, -1};  ///< what each shows; -1 before the first
    std::array<RoutineHandle, 2> _changing;
    Ref<UiGroup> _thisCanvasGroup;
    Ref<UISpMoney> _uispMoney;
    std::vector<Ref<SceneObject>> _frontObject;
};

}  // namespace zentrox
