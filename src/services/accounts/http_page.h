#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zentrox::services {

/// A request to one of the service's plain pages, outside /v1/ (for instance the password-reset page).
struct PageRequest {
    std::string method;  ///< "GET" or "POST"
    std::string path;    ///< without the query
    std::string query;   ///< after '?', undecoded
    std::string contentType;
    std::string body;  ///< capped like every body
    std::string peer;  ///< the client's address, as for the account requests
};

struct PageReply {
    int status = 200;
    std::string contentType = "text/html; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  ///< extra headers, e.g. Cache-Control
};

using PageHandler = std::function<PageReply(const PageRequest&)>;

}  // namespace zentrox::services
