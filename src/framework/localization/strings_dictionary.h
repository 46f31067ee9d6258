#pragma once

#include "engine/assets/asset.h"

namespace zentrox {

/// Words by key that are the same in every language.
class StringsDictionary : public DataAsset {
public:
    /// Empty when the game has none.
    static AssetRef<StringsDictionary> Instance() {
        return Assets::LoadResource<StringsDictionary>("StringsDictionary");
    }

    /// Throws for an unknown key.
    const std::string& Get(const std::string& key) const { return _dictionary.at(key); }

protected:
    void ListFields(FieldList& fields) override { fields.Add("datas", _dictionary); }

private:
    std::map<std::string, std::string> _dictionary;
};

}  // namespace zentrox
