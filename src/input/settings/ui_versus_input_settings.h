#pragma once

#include <array>

#include "engine/scene/component.h"
#include "framework/match/input_type.h"

namespace zentrox {

class TextLocalizerBase;
class UIVersusSettings;

/// The panel of the versus set-up that says who steers each slot: one of the pads, or else the computer or the network.
class UIVersusInputSettings : public Component {
public:
    /// The first two slots go to as many pads as there are players.
    void InitInput(int count);
    /// Takes the choices from the versus slots.
    void ReflectInput();
    /// Writes them there.
    void Apply() const;

    eInputType GetInputType(int slot) const;
    /// From pad to pad, and after the last one to the computer.
    void ChangeUserInput(int slot);
    void RefleshInput();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnEnable() override { RefleshInput(); }
    void OnFrame() override;

private:
    static constexpr int kNoPad = -1;

    std::string DescribeInput(int slot) const;
    /// "Keyboard" for the first player while they hold no pad, and otherwise the pad's number.
    static std::string DescribeDevice(int input);
    /// Pad 0 is the first player's keys or screen even without a pad; another pad is there while it is plugged in.
    static bool isPresent(int input);
    /// A slot whose pad was pulled out goes to the computer, as stepping past the last pad does.
    void DropMissingPads();

    Ref<UIVersusSettings> _settings;
    std::array<Ref<TextLocalizerBase>, 4> _inputsText;  ///< each on a row that is a button

    std::array<int, 4> _inputTypes{0, kNoPad, kNoPad, kNoPad};  ///< each slot's pad
};

}  // namespace zentrox
