#pragma once

namespace zentrox::services::relay {

/// Starts ENet once for the whole process; throws `std::runtime_error` when it cannot. Any thread.
void InitializeEnet();

}  // namespace zentrox::services::relay
