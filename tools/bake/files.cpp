/*
 * Reads, writes, lists and fingerprints files for the baker. Writes go through a hidden draft
 * beside the target, and listing skips names that start with a dot, so unfinished drafts are not
 * taken for content. Stamps are fingerprints of a file's bytes.
 */
#include "bake/files.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "bake/value.h"

namespace zentrox::bake {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        throw BakeError(fmt::format("cannot read {}", file.string()));
    }
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return std::move(bytes).str();
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    const fs::path draft = file.parent_path() / ("." + file.filename().string() + ".draft");
    std::ofstream stream(draft, std::ios::binary);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check, because buffered bytes may fail only when they are flushed.
    stream.close();
    if (!stream) {
        throw BakeError(fmt::format("cannot write {}", file.string()));
    }
    // Replaces the target in one step, so a reader finds the old file or the new one, and a failed
    // write leaves the old.
    fs::rename(draft, file);
}

std::vector<std::string> ListFiles(const fs::path& folder) {
    std::vector<std::string> files;
    if (!fs::is_directory(folder)) {
        return files;
    }
    // Joining with an empty name adds the separator: for `out` the prefix is `out/`, 4 long, and
    // `out/a/b.txt` becomes `a/b.txt`.
    const size_t prefixLength = (folder / "").native().size();
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && !entry.path().filename().native().starts_with('.')) {
            files.push_back(entry.path().native().substr(prefixLength));
        }
    }
    // Directories are walked in no fixed order, and CodeFingerprint joins the files in the order
    // given here.
    std::ranges::sort(files);
    return files;
}

std::string FileStamp(const fs::path& file) {
    // By what it holds: a file changed and put back between two ticks of the file system's clock keeps its time and
    // its size, and its change was never baked.
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        return "";
    }
    return Fingerprint(ReadBytes(file));
}

std::string Fingerprint(std::string_view bytes) {
    // FNV-1a, 128 bits wide.
    using Wide = __uint128_t;
    constexpr Wide kPrime = (Wide{1} << 88) + 0x13b;
    Wide hash = (Wide{0x6c62272e07bb0142} << 64) + 0x62b821756295c58d;
    for (const unsigned char byte : bytes) {
        // The product wraps at 128 bits, as the hash intends. No bytes at all give the starting
        // value.
        hash = (hash ^ byte) * kPrime;
    }
    return fmt::format("{:016x}{:016x}", static_cast<uint64_t>(hash >> 64), static_cast<uint64_t>(hash));
}

}  // namespace zentrox::bake
