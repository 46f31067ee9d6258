#pragma once

#include <functional>
#include <memory>

namespace zentrox {

/// The modal sign that shows while the game waits for the network.
// TODO(online): show the sign, and run the cancel actions from its back button.
class UINetworkWaiting {
public:
    /// Gives up one wait, and by its address tells that wait from the others.
    using CancelAction = std::shared_ptr<const std::function<void()>>;

    /// With `block`, the sign has no back button.
    static void Activate(const CancelAction& /*cancel*/, bool /*block*/) {}

    /// The sign goes with the last wait.
    static void Deactivate(const CancelAction& /*cancel*/) {}
};

}  // namespace zentrox
