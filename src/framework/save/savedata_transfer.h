#pragma once

#include <filesystem>
#include <optional>

#include "framework/prefs/prefs_line.h"

namespace zentrox::SavedataTransfer {

// The file that carries one save slot to another installation: the slot's line, encrypted.

/// Where `Export` writes, and where an import looks.
std::filesystem::path ExportPath();

/// Saves the game and writes the selected slot to "exported_savedata.dat" beside the saves. Answers the file's path,
/// or nothing when it could not be written.
std::optional<std::filesystem::path> Export();

/// The entries of an export file's text. Logs why, and answers nothing, unless they make a slot that can be played.
std::optional<PrefsEntries> Decode(std::string_view text);
/// The same for a file; a missing one is not even logged.
std::optional<PrefsEntries> TryRead(const std::filesystem::path& path);

/// Replaces the selected slot by what was read, once the player has agreed.
void Import(PrefsEntries entries);

}  // namespace zentrox::SavedataTransfer
