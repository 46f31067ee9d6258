#pragma once

#include <string>

namespace zentrox::GameConsts {

/// The app's id in the stores.
std::string BUNDLE_ID();
/// The game's page in the store of this platform, or the partner's site; empty when the build names none.
std::string GAME_INFO_URL();
/// Where players review the game.
std::string GAME_REVIEW_URL();

}  // namespace zentrox::GameConsts
