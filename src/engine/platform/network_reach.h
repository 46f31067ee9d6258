#pragma once

#include <optional>

namespace zentrox {

/// Whether the device has any network at all: an interface other than its own loopback that is up and has an
/// address. It says nothing of whether a given server answers.
bool HasNetworkReach();

/// Makes `HasNetworkReach` give `reach` instead of asking the system, until it is given nullopt. For tests.
void OverrideNetworkReach(std::optional<bool> reach);

}  // namespace zentrox
