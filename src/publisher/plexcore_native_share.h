#pragma once

#include <string>

namespace zentrox {

/// The device's dialog for sharing a text and a picture.
// TODO(publisher): the bridge.
class PlexcoreNativeShare {
public:
    static void Share(const std::string& /*title*/, const std::string& /*description*/, const std::string& /*url*/,
                      const std::string& /*imagePath*/) {}
};

}  // namespace zentrox
