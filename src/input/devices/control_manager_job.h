#pragma once

#include <array>
#include <span>

#include "input/buttons.h"

namespace zentrox {

/// What one read of the buttons found, by player.
struct ButtonCache {
    using Masks = std::array<eBUTTONS_MASK, kLocalPlayerCount>;

    Masks _pushInputButtonsMask{};  ///< went down
    Masks _prevInputButtonsMask{};  ///< held
    Masks _upInputButtons{};        ///< went up
    /// The unscaled time at which each button last went down.
    std::array<std::array<float, kButtonCount>, kLocalPlayerCount> _pushTime{};
    /// Where the first player's first held button is.
    eControlDevice _heldDevice = eControlDevice::None;
};

/// Reads every player's buttons, and tells presses from holds.
class ControlManagerJob {
public:
    /// The controller action of each button.
    using Actions = std::span<const int, kButtonCount>;

    void Execute(Actions actions);
    /// For a frame without a read. The next read counts these buttons as held, so that a quick tap between two physics
    /// steps is not lost, even in slow motion.
    void NoteNewButtons(Actions actions);

    ButtonCache _buttonCache;
    float _unscaledTime = 0;

private:
    void CheckInput(int player, Actions actions);
    eBUTTONS_MASK HeldButtons(int player, Actions actions);
    bool GetButtonBoolIntenal(int player, int action);

    ButtonCache::Masks _unreadButtons{};
};

}  // namespace zentrox
