#pragma once

#include "framework/settings/available_type.h"
#include "framework/singletons/singleton_scriptable_object_ab.h"

namespace zentrox {

/// The catalogue of the arenas for versus, practice and online matches.
// TODO(battle): the names, thumbnails and backgrounds, and the scene that the random entry stands for.
class StageDictionary : public SingletonScriptableObjectAB<StageDictionary> {
public:
    class StageInfo {
    public:
        /// It has no scene of its own, and stands for one that is drawn before each battle.
        bool isRandom() const { return _sceneName.empty(); }
        bool isAvailable() const;
        const std::string& sceneNameRaw() const { return _sceneName; }
        /// The name of the stage's picture, and of its bundle.
        const std::string& ssPath() const { return _ss_path; }

        void ListFields(FieldList& fields);

    private:
        std::string _sceneName;
        std::string _ss_path;
        eAvailableType _available = eAvailableType::All;
    };

    int stageCount() const { return static_cast<int>(_stageInfo.size()); }
    /// The index wraps around.
    const StageInfo& GetStageInfo(int index) const { return _stageInfo.at(index % std::max(stageCount(), 1)); }
    /// Null when the scene is no stage.
    const StageInfo* GetInfoByScene(std::string_view scene) const;
    /// Draws the stage that the random entry stands for, among the first `max`.
    static void CalcRandomIndex(int max);

    static inline int randomIndex = 0;

protected:
    void ListFields(FieldList& fields) override;
    /// Drops the entries that are not offered.
    void OnLoad() override;

private:
    std::vector<StageInfo> _stageInfo;
};

}  // namespace zentrox
