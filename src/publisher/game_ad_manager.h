#pragma once

#include <functional>

namespace zentrox {

/// The publisher's adverts.
// TODO(publisher): the adverts. Until they come, no video plays, and asking for one fails at once.
class GameAdManager {
public:
    /// Plays a rewarded video: `onFinished` once it was watched, else `onFailed`.
    static void ShowVideo(const std::function<void()>& /*onFinished*/, const std::function<void()>& onFailed) {
        if (onFailed) {
            onFailed();
        }
    }
};

}  // namespace zentrox
