/*
 * Hands a share to PlxCoreUtils::SocialShare and turns a std::exception into a logged warning, so
 * that a failed share does not interrupt the caller, who gets no result.
 */
#include "publisher/plexcore_native_share.h"

#include "publisher/plx_core_utils.h"

namespace zentrox::plexcore {

REGISTER_COMPONENT(PlexcoreNativeShare);

void PlexcoreNativeShare::Share(const std::string& title, const std::string& description, const std::string& url,
                                const std::string& imagePath) {
    try {
        PlxCoreUtils::SocialShare(title, description, url, imagePath);
    } catch (const std::exception& error) {
        Log::Warning("[PlexcoreNativeShare]{0}", error.what());
    }
}

}  // namespace zentrox::plexcore
