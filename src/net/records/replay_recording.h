#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/ref.h"

namespace zentrox {

class ReplayRecorder;
class SceneObject;
class PlayerInfo;

/// Records every creature of a battle, for a replay that is stored when the battle ends. Only the command line turns it
/// on: the game itself records nothing.
class ReplayRecording {
public:
    /// Where the replay is written; empty records nothing.
    static inline std::filesystem::path path;

    /// Starts recording a creature that has just been spawned.
    static void Record(SceneObject& creature, const PlayerInfo& info);
    /// Writes the replay of the creatures recorded so far, in place of the last, and forgets them.
    static void Save();

private:
    static inline std::vector<Ref<ReplayRecorder>> _recorders;
    static inline std::optional<int> _stage;  ///< in the catalogue, from the first creature's battle
};

}  // namespace zentrox
