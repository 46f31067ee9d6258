/*
 * Maps an asset's id and suffix to a file below one data folder, and shares loaded assets among
 * all who hold them. `Load` makes an object, gives it its id and lets it read its own file; a
 * `DataAsset` does so by way of `ReadJson` and its listed fields.
 */
#include "engine/assets/asset.h"

#include <algorithm>
#include <map>
#include <typeindex>

#include "engine/core/files.h"
#include "engine/core/format.h"

namespace zentrox {
namespace {

std::filesystem::path& Folder() {
    static std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "data";
    return folder;
}

}  // namespace

void DataAsset::ReadFields(const Json& json) {
    FieldList fields;
    ListFields(fields);
    fields.Read(json, {});
    OnLoad();
}

void DataAsset::Read(const std::filesystem::path& file) { ReadFields(Assets::ReadJson(file)); }

AssetRef<Asset> Assets::Load(std::string_view id, std::string_view suffix, const std::type_info& type,
                             AssetRef<Asset> (*make)()) {
    // Weak pointers let an asset go with its last holder. The type is part of the key, so one id
    // can be loaded as two types.
    static std::map<std::pair<std::string, std::type_index>, std::weak_ptr<Asset>> cache;
    // Reading may load further assets and so insert into the map, but a map's elements don't move,
    // and this reference stays good.
    std::weak_ptr<Asset>& cached = cache[{std::string(id), type}];
    if (AssetRef<Asset> asset = cached.lock()) {
        return asset;
    }
    AssetRef<Asset> asset = make();
    asset->_id = id;
    Within(Format("{0}{1}", id, suffix), [&] {
        if (!Exists(id, suffix)) {
            throw DataError("there is no such asset");
        }
        asset->Read(PathOf(id, suffix));
    });
    // Stored only after a successful read, so a failed load is tried afresh next time.
    cached = asset;
    return asset;
}

bool Assets::Exists(std::string_view id, std::string_view suffix) {
    std::error_code error;
    return std::filesystem::is_regular_file(PathOf(id, suffix), error);
}

std::vector<std::string> Assets::List(std::string_view folder, std::string_view suffix) {
    std::vector<std::string> ids;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder() / folder, error)) {
        const std::string name = entry.path().lexically_relative(Folder()).string();
        if (name.ends_with(suffix)) {
            // With the suffix ".ogg", "music/theme.ogg" becomes the id "music/theme".
            ids.push_back(name.substr(0, name.size() - suffix.size()));
        }
    }
    std::ranges::sort(ids);
    return ids;
}

std::filesystem::path Assets::PathOf(std::string_view id, std::string_view suffix) {
    return Folder() / Format("{0}{1}", id, suffix);
}

std::string Assets::ReadBytes(const std::filesystem::path& file) {
    std::optional<std::string> bytes = ReadFile(file);
    if (!bytes) {
        throw DataError(Format("cannot read {0}", file.string()));
    }
    return std::move(*bytes);
}

Json Assets::ReadJson(const std::filesystem::path& file) { return Json::Parse(ReadBytes(file)); }

const std::filesystem::path& Assets::folder() { return Folder(); }

void Assets::SetFolder(std::filesystem::path folder) { Folder() = std::move(folder); }

}  // namespace zentrox
