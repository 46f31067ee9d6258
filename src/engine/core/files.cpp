/*
 * Reads whole files up to a size limit and replaces files in one step. A write goes to a temporary
 * file beside the target, is flushed, and then takes the target's name by a rename, so readers
 * never meet half a file. The order matters: renaming before the flush could leave the new name on
 * unfinished bytes after a power cut.
 */
#include "engine/core/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <regex>

#include "engine/core/log.h"

namespace zentrox {
namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";

std::error_code LastError() { return {errno, std::generic_category()}; }

std::error_code WriteAndFlush(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take fewer bytes than asked, so the loop goes on with the rest; a call
        // interrupted by a signal is tried again.
        const ssize_t written = write(file, bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(written);
        } else if (errno != EINTR) {
            return LastError();
        }
    }
    return fsync(file) == 0 ? std::error_code{} : LastError();
}

/// A rename is only on the disk once its folder is.
void FlushFolder(const std::filesystem::path& folder) {
    // A bare name such as "a.json" has an empty parent path, which means the current folder.
    // Failure is not reported, since the rename has already happened.
    const int handle = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        fsync(handle);
        close(handle);
    }
}

}  // namespace

std::optional<std::string> ReadFile(const std::filesystem::path& path, uintmax_t largest) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return std::nullopt;
    }
    // Checked before the buffer is allocated, so the limit also bounds the memory.
    if (size > largest) {
        Log::Warning("{0} is not read: it holds {1} bytes, and at most {2} are read", path.string(), size, largest);
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    std::ifstream file(path, std::ios::binary);
    // Fails if the file has become shorter since its size was taken. An empty file succeeds and
    // gives an empty text.
    if (!file.read(bytes.data(), std::ssize(bytes))) {
        return std::nullopt;
    }
    return bytes;
}

std::error_code WriteFileSafely(const std::filesystem::path& path, std::string_view bytes) {
    // A name of its own, so that two programs, or two threads, that write the same file never mix their bytes.
    static std::atomic<uint64_t> writeCount = 0;
    const std::string temporary = Format("{0}.{1}-{2}{3}", path.string(), getpid(), ++writeCount, kTemporarySuffix);
    // With O_EXCL, an existing file of that name is an error and is never overwritten.
    const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0) {
        return LastError();
    }
    std::error_code error = WriteAndFlush(file, bytes);
    // close can report a late write error, but an earlier error is kept because it came first.
    if (close(file) != 0 && !error) {
        error = LastError();
    }
    if (!error) {
        std::filesystem::rename(temporary, path, error);
    }
    if (error) {
        unlink(temporary.c_str());
        return error;
    }
    FlushFolder(path.parent_path());
    return {};
}

bool IsTemporaryFile(const std::filesystem::path& path) {
    // Also the form of older versions, which wrote every file through "NAME.EXT.tmp".
    static const std::regex kName(R"([^.]+\.[^.]+(\.[0-9]+-[0-9]+)?\.tmp)");
    // "a.json.42-1.tmp" and "a.json.tmp" match; "a.tmp" does not, as two parts must come before
    // the suffix.
    return std::regex_match(path.filename().string(), kName);
}

}  // namespace zentrox
