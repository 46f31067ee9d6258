#pragma once

#include <string>

namespace zentrox::GameConsts {

// The game's pages in the store.
// TODO(publisher): read them from the settings.

inline std::string GAME_INFO_URL() { return {}; }
inline std::string GAME_REVIEW_URL() { return {}; }

}  // namespace zentrox::GameConsts
