#pragma once

#include <string>

#include "services/http/http_listener.h"

namespace zentrox::services {

/// Appends `answer` to `wire` as HTTP/1.1 puts it on the wire, closing the connection unless `keepAlive`: its status
/// line, "Content-Type", its own headers, "Connection: close" when it closes, "Content-Length", and the body.
void WriteAnswer(const HttpAnswer& answer, bool keepAlive, std::string& wire);

}  // namespace zentrox::services
