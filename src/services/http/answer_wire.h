#pragma once

#include <string>

#include <boost/beast/http.hpp>

#include "services/http/http_listener.h"

namespace zentrox::services {

/// Appends `answer` to `wire` as HTTP/1.1 puts it on the wire, closing the connection unless `keepAlive`: its status
/// line, "Content-Type", its own headers, "Connection: close" when it closes, "Content-Length", and the body.
void WriteAnswer(const HttpAnswer& answer, bool keepAlive, std::string& wire);
/// `answer` as the HTTP library's own response, whose fields it may merge or refuse: what a rare answer (one with
/// headers of its own, or without a body) is written from, and what every other's straight form must match.
boost::beast::http::response<boost::beast::http::string_body> LibraryAnswer(const HttpAnswer& answer, bool keepAlive);

}  // namespace zentrox::services
