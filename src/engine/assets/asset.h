#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/fields.h"

namespace zentrox {

/// A share in an asset, which stays in memory for as long as anything holds one.
template <class T>
using AssetRef = std::shared_ptr<T>;

/// Something read from one baked file. A subclass names its files' ending as `kSuffix`.
class Asset {
public:
    virtual ~Asset() = default;

    /// The path under content/, without suffixes. Empty for an asset that was made in memory.
    const std::string& id() const { return _id; }

protected:
    /// Throws a `DataError`.
    virtual void Read(const std::filesystem::path& file) = 0;

private:
    friend class Assets;

    std::string _id;
};

/// An asset that is a set of fields. Where a field holds one, content may also write it in place of its id.
class DataAsset : public Asset {
public:
    static constexpr std::string_view kSuffix = ".data.json";

    void ReadFields(const Json& json);

protected:
    virtual void ListFields(FieldList& fields) = 0;
    /// After the fields have been read. It may throw a `DataError`.
    virtual void OnLoad() {}

    void Read(const std::filesystem::path& file) override;
};

/// The baked files, by id.
class Assets {
public:
    /// Everyone who asks for an id shares one asset. Throws a `DataError` that names the file.
    template <class T>
    static AssetRef<T> Load(std::string_view id) {
        const auto make = []() -> AssetRef<Asset> { return std::make_shared<T>(); };
        return std::static_pointer_cast<T>(Load(id, T::kSuffix, typeid(T), make));
    }

    /// A built-in resource, by its path under content/resources/. Empty when there is none.
    template <class T>
    static AssetRef<T> LoadResource(std::string_view path) {
        const std::string id = "resources/" + std::string(path);
        return Exists(id, T::kSuffix) ? Load<T>(id) : nullptr;
    }

    static bool Exists(std::string_view id, std::string_view suffix);
    /// The ids of all files with that suffix in a folder and below it, sorted.
    static std::vector<std::string> List(std::string_view folder, std::string_view suffix);
    static std::filesystem::path PathOf(std::string_view id, std::string_view suffix);

    /// These throw a `DataError`.
    static std::string ReadBytes(const std::filesystem::path& file);
    static Json ReadJson(const std::filesystem::path& file);

    /// By default "data" beside the program.
    static const std::filesystem::path& folder();
    static void SetFolder(std::filesystem::path folder);

private:
    static AssetRef<Asset> Load(std::string_view id, std::string_view suffix, const std::type_info& type,
                                AssetRef<Asset> (*make)());
};

template <class T>
struct FieldCodec<AssetRef<T>> {
    static_assert(std::derived_from<T, Asset>, "include the asset's header where its field is listed");

    static void Read(AssetRef<T>& asset, const Json& json, const ReadContext& context) {
        if constexpr (std::derived_from<T, DataAsset>) {
            if (json.isObject()) {
                asset = std::make_shared<T>();
                asset->ReadFields(json);
                return;
            }
        }
        asset = json.isNull() || !context.isContent ? nullptr : Assets::Load<T>(json.AsString());
    }

    static Json Write(const AssetRef<T>& asset) { return asset ? Json(asset->id()) : Json{}; }
};

}  // namespace zentrox
