#pragma once

#include "engine/assets/bundles.h"
#include "engine/ui/sprite.h"
#include "framework/settings/available_type.h"
#include "framework/singletons/singleton_scriptable_object_ab.h"

namespace zentrox {

class Texture;

/// The arenas of versus and practice. The last entry may be the random one, which stands for a draw among the others.
class StageDictionary : public SingletonScriptableObjectAB<StageDictionary> {
public:
    class StageInfo {
    public:
        void ListFields(FieldList& fields);

        bool isAvailable() const {
            return _available != eAvailableType::None && _available != eAvailableType::Disabled;
        }
        bool isRandom() const { return _sceneName.empty(); }
        /// For the random entry, the scene that was drawn.
        const std::string& sceneName() const;
        const std::string& sceneNameRaw() const { return _sceneName; }
        /// In the current language.
        std::string stageName() const;
        const Sprite& thumbnail() const { return _thumbnail; }
        /// How bright the win and lose signs should be against this stage.
        float uiBrightness() const { return _uiBrightness; }

        /// The stage's large picture, which bears the name of its bundle.
        const std::string& ssPath() const { return _ss_path; }
        AssetLoad<AssetRef<Texture>> LoadBackGround() const;
        void UnloadBackGround() const { Bundles::UnloadAssetBundle(_ss_path); }

    private:
        std::string _sceneName;
        std::string _ss_path;
        std::string _stageNameKey;
        Sprite _thumbnail;
        eAvailableType _available = eAvailableType::All;
        float _uiBrightness = 1;
    };

    /// The entry that the random one stands for now. The host sends it to its peers.
    static inline int randomIndex = 0;

    int stageCount() const { return static_cast<int>(stageInfos.size()); }
    /// Any index will do: it wraps round.
    const StageInfo& GetStageInfo(int index) const;
    /// Null when no entry has that scene.
    const StageInfo* GetInfoByScene(std::string_view sceneName) const;
    bool IsBattleScene(std::string_view sceneName) const { return GetInfoByScene(sceneName) != nullptr; }
    /// Whether a draw could give that index.
    bool IsDrawable(int index) const { return index >= 0 && index < stageCount() && !stageInfos[index].isRandom(); }
    /// Draws among the entries before `max`.
    static void CalcRandomIndex(int max);

protected:
    void ListFields(FieldList& fields) override { fields.Add("_stageInfo", stageInfos); }
    void OnLoad() override;

private:
    std::vector<StageInfo> stageInfos;  ///< those that are available
};

}  // namespace zentrox
