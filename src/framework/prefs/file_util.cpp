/*
 * Gives the preference tables their file access, with every name taken relative to the data
 * folder. Whatever changes a file asks `MayWrite` first and answers false if refused, while
 * reading is open to every copy of the game. Disk errors on the writing side are logged here, so
 * callers need only look at the result.
 */
#include "framework/prefs/file_util.h"

#include <atomic>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"

namespace zentrox::FileUtil {

namespace {

/// The files belong to the copy of the game that holds the folder. Start-up has said so; once more is enough.
bool MayWrite(std::string_view name) {
    // Saves may come from several threads; the atomic exchange lets just one of them log the
    // warning.
    static std::atomic<bool> hasWarned = false;
    if (!Application::ownsDataFolder() && !hasWarned.exchange(true)) {
        Log::Warning("{0} and the other saves are left alone: another copy of the game is using the data folder", name);
    }
    return Application::ownsDataFolder();
}

}  // namespace

std::filesystem::path PathOf(std::string_view name) { return Application::dataFolder() / name; }

bool Save(std::string_view text, std::string_view name) {
    if (!MayWrite(name)) {
        return false;
    }
    // The line end is added here, so callers pass the text without one.
    const std::error_code error = WriteFileSafely(PathOf(name), std::string(text) + '\n');
    if (error) {
        Log::Warning("PlayerPrefs::Flush() opening file for writing failed: {0} ({1})", PathOf(name).string(),
                     error.message());
    }
    return !error;
}

std::optional<std::string> Load(std::string_view name) { return ReadFile(PathOf(name), kLargestFile); }

bool Delete(std::string_view name) {
    if (!MayWrite(name)) {
        return false;
    }
    std::error_code error;
    // A missing file is no error for `remove`: it answers false, and nothing is logged.
    const bool isRemoved = std::filesystem::remove(PathOf(name), error);
    if (error) {
        Log::Warning("Cannot delete {0}: {1}", name, error.message());
    }
    return isRemoved;
}

bool KeepDamagedCopy(std::string_view name) {
    if (!MayWrite(name)) {
        return false;
    }
    std::error_code error;
    // Only a file that is surely absent needs no copy. If the check itself fails, the attempt goes
    // on.
    if (!std::filesystem::exists(PathOf(name), error) && !error) {
        return true;
    }
    const std::optional<std::string> bytes = Load(name);
    std::string copy = Format("{0}.damaged", name);
    // Looks for the first free name, and stops early at a copy with the same bytes, so that
    // loading the same damaged file again adds no further copy. If "A.damaged" holds something
    // else and "A.damaged2" is free, the latter is taken.
    for (int number = 2; std::filesystem::exists(PathOf(copy), error); ++number) {
        if (bytes && Load(copy) == bytes) {
            return true;
        }
        copy = Format("{0}.damaged{1}", name, number);
    }

    if (bytes) {
        // Written without `Save`, whose extra line end would make the copy differ from the file
        // and defeat the comparison above.
        error = WriteFileSafely(PathOf(copy), *bytes);
    } else {
        // A file that cannot even be read can still be moved out of harm's way.
        std::filesystem::rename(PathOf(name), PathOf(copy), error);
    }
    Log::Warning("{0} is damaged; keeping it as {1}: {2}", name, copy, error.message());
    return !error;
}

}  // namespace zentrox::FileUtil
