/*
 * Keeps the table of kinds by suffix and looks up a file's kind in it, adding a plain-data kind
 * for a YAML suffix that has none.
 */
#include "bake/kind.h"

#include <map>
#include <mutex>

namespace zentrox::bake {
namespace {

// Built on first use, since other files register their kinds during static initialisation, perhaps
// before this file has had its turn.
std::map<std::string, Kind>& Kinds() {
    static std::map<std::string, Kind> kinds;
    return kinds;
}

std::vector<Output> BakePlainData(const Job& job) {
    const std::string suffix = job.kindSuffix.substr(0, job.kindSuffix.rfind('.')) + ".json";
    return {{suffix, job.recipe.raw().dump()}};
}

}  // namespace

bool RegisterKind(Kind kind) {
    const std::string suffix = kind.suffix;
    return Kinds().emplace(suffix, std::move(kind)).second;
}

const Kind* FindKind(const std::string& name) {
    // For maps/title.scene.yaml the search starts after the slash and yields .scene.yaml; without
    // a slash, npos + 1 wraps to 0.
    const size_t dot = name.find('.', name.rfind('/') + 1);
    if (dot == std::string::npos) {
        return nullptr;
    }
    const std::string suffix = name.substr(dot);

    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    if (suffix.ends_with(".yaml") && suffix != ".yaml" && !Kinds().contains(suffix)) {
        RegisterKind({.suffix = suffix, .bake = BakePlainData, .code = {"kind.cpp"}, .isSlow = false});
    }
    // Entries of a std::map stay where they are, so the pointer survives later additions.
    const auto found = Kinds().find(suffix);
    return found == Kinds().end() ? nullptr : &found->second;
}

}  // namespace zentrox::bake
