#pragma once

#include <optional>

#include "engine/assets/bundles.h"
#include "framework/settings/platform_mask.h"
#include "framework/singletons/singleton_scriptable_object.h"

namespace zentrox {

class Texture;

/// The tips that a scene change can show.
class TipsData : public Velquor::SingletonScriptableObject<TipsData> {
public:
    /// One tip, or a numbered run of them.
    class Tips {
    public:
        int id() const { return _id; }
        /// The length of the run; 0 or less for a single tip.
        int randomCount() const { return _randomRangeMax - _randomRangeMin; }
        bool IsAvailable() const { return Platforms::IsPlatform(_platforms); }

        /// Of a run, the next one in turn, under a heading.
        std::string GetText() const;
        std::string GetText(int index) const;
        /// The wording for touch controls.
        std::string GetTextM(int index) const;

        /// Starts loading its picture, which by default is that of the current stage. Nothing when it has none.
        std::optional<AssetLoad<AssetRef<Texture>>> LoadSprite();
        AssetRef<Texture> GetSprite() const { return _sprite ? _sprite : _operation.GetAsset(); }
        Color spriteColor() const { return _spriteColor; }

        void ListFields(FieldList& fields);

    private:
        std::string KeyOf(int index) const;

        static inline int tipsIndex = 0;

        int _id = 0;
        int _randomRangeMin = 0;
        int _randomRangeMax = 0;  ///< one past the last
        std::string _tipsString;  ///< the key, with a placeholder for the number in a run; by default TIPS_ and the id
        std::string _spriteName;
        std::string _assetBundleName;
        ePlatforms _platforms{};
        AssetRef<Texture> _sprite;
        Color _spriteColor = Color::white;
        AssetLoad<AssetRef<Texture>> _operation;
    };

    static TipsData* Instance() { return Load("TipsData"); }

    /// Null when no tip has that id.
    Tips* GetTip(int id);

protected:
    void ListFields(FieldList& fields) override;

private:
    std::vector<Tips> _tips;
};

}  // namespace zentrox
