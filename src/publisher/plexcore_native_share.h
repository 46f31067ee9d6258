#pragma once

#include <string>

#include "publisher/singletons.h"

namespace zentrox::plexcore {

/// The device's sheet for sharing a text and a picture; on the desktop, a file in the data folder.
class PlexcoreNativeShare : public SingletonMono<PlexcoreNativeShare> {
public:
    static void Share(const std::string& title, const std::string& description, const std::string& url,
                      const std::string& imagePath);
};

}  // namespace zentrox::plexcore

namespace zentrox {
using plexcore::PlexcoreNativeShare;
}  // namespace zentrox
