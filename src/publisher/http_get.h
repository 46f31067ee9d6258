#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/component.h"

namespace zentrox::plexcore {

/// What a GET brought back, or why it brought nothing.
struct HttpOutcome {
    int status = 0;
    std::string body;
    std::string failure;  ///< empty when the server answered

    bool succeeded() const { return failure.empty() && status >= 200 && status < 300; }
};

/// The limits of one request.
struct HttpLimits {
    size_t largest = 0;  ///< bytes of the answer
    int connectSeconds = 2;
    int totalSeconds = 2;
};

/// A GET of http://HOST[:PORT]/PATH without caching, on a thread of its own. The outcome reaches the owner on the main
/// thread, and none comes once the owner has gone. `progress`, when given, goes from 0 to 1 as the answer comes.
void HttpGet(const std::string& url, HttpLimits limits, Ref<Component> owner, std::function<void(HttpOutcome)> answer,
             std::shared_ptr<std::atomic<float>> progress = nullptr);

}  // namespace zentrox::plexcore
