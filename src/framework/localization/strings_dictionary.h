#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/assets/asset.h"

namespace zentrox {

/// Words by key that read the same in every language, such as the game's name.
class StringsDictionary : public DataAsset {
public:
    struct Wordset {
        void ListFields(FieldList& fields) {
            fields.Add("_key", _key);
            fields.Add("_word", _word);
        }

        std::string _key;
        std::string _word;
    };

    /// Read afresh on every call; empty when the game has no dictionary.
    static AssetRef<StringsDictionary> Instance() {
        return Assets::LoadResource<StringsDictionary>("StringsDictionary");
    }

    /// Empty for a key that has no word.
    std::string Get(const std::string& key) const {
        const auto word = _dictionary.find(key);
        return word == _dictionary.end() ? std::string() : word->second;
    }

protected:
    void ListFields(FieldList& fields) override { fields.Add("datas", datas); }
    void OnLoad() override {
        for (const Wordset& pair : datas) {
            _dictionary.emplace(pair._key, pair._word);
        }
    }

private:
    std::vector<Wordset> datas;
    std::map<std::string, std::string> _dictionary;
};

}  // namespace zentrox
