#pragma once

#include "engine/core/math/color.h"
#include "framework/singletons/singleton_behaviour_dont_destroy.h"

namespace zentrox {

class TipsPage;
class UILoading;

/// The only way to change scenes. One change runs at a time, behind the fade cover; a request meanwhile is ignored.
class SceneManager : public SingletonBehaviourDontDestroy<SceneManager> {
public:
    enum class eLoadingPhase { First, LoadAssetBundle, LoadScene, WaitDone, SceneActivation, FadeWait };

    static constexpr int kNoTips = -1;
    static constexpr float kFadeOutSeconds = 0.6f;
    static constexpr float kFadeInSeconds = 0.5f;

    /// `onFinish` runs as the fade-in begins, while the change still counts as running.
    static void LoadWithFade(std::string scene, int tips = kNoTips, float fadeOut = kFadeOutSeconds,
                             float fadeIn = kFadeInSeconds, LoadMode mode = LoadMode::Single, Callback<> onFinish = {});
    static void LoadWithFade(std::string scene, Color cover, int tips = kNoTips, float fadeOut = kFadeOutSeconds,
                             float fadeIn = kFadeInSeconds, LoadMode mode = LoadMode::Single, Callback<> onFinish = {});
    /// Waits for a running change, and then does nothing if that has led to the same scene.
    static void LoadWithFadeQueue(std::string scene, int tips = kNoTips, float fadeOut = kFadeOutSeconds,
                                  float fadeIn = kFadeInSeconds, LoadMode mode = LoadMode::Single,
                                  Callback<> onFinish = {});
    /// To the top of the stack of scenes that were left. False when it is empty.
    static bool LoadBackWithFade(int tips = kNoTips, float fadeOut = kFadeOutSeconds, float fadeIn = kFadeInSeconds);
    static void LoadPrevWithFade(int tips = kNoTips, float fadeOut = kFadeOutSeconds, float fadeIn = kFadeInSeconds);

    /// Replaces the scene with no fade, stack or event. It counts as a change, but does not wait for another.
    void Load(std::string scene, bool dontdestory = false);
    /// A plain load for the caller to run. With `dontdestory` the scene's bundle is never given back.
    static Routine LoadExec(std::string scene, LoadMode mode, bool dontdestory = false);

    static bool IsSceneChanging() { return static_cast<bool>(singleSceneChange); }
    /// A plain load is running.
    static bool isInLoad() { return _loadExecCount > 0; }
    /// The old scene's objects are going because of a change.
    static bool isSceneDestroying() { return _isSceneDestroying; }

    /// The current scene; during a change, already its target.
    static const std::string& LevelName() { return _levelName; }
    static void SetLevelName(std::string scene) { _levelName = std::move(scene); }
    /// The target of the latest fading change, single or additive.
    static const std::string& LastLevel() { return _lastLevel; }
    static void SetLastLevel(std::string scene) { _lastLevel = std::move(scene); }
    /// The scene in which the latest fading change began.
    static const std::string& PrevLevelName() { return _prevLevelName; }
    static void SetPrevLevelName(std::string scene) { _prevLevelName = std::move(scene); }

    /// The fade-in waits until each of these components is removed again, or destroyed.
    static void AddFadeWait(Ref<Component> waiter);
    static void RemoveFadeWait(Ref<Component> waiter);
    static bool isWaitingFade();
    /// A tips page waits to be dismissed.
    static bool isWaitingOnTips();

    /// Gives back the bundles of the scenes that are loaded.
    static void UnloadCurrentAssetBundles();

    Event<> onSceneChange;  ///< a fading change has activated its scene

protected:
    void ListFields(FieldList& fields) override;
    void Initialize() override;
    void OnLateFrame() override;

private:
    struct Change {
        std::string scene;
        Color cover;
        int tips;
        float fadeOut;
        float fadeIn;
        LoadMode mode;
        Callback<> onFinish;
    };

    static void Begin(Change change);
    static Routine BeginWhenIdle(Change change);

    Routine Run(Change change);
    void NoteTarget(const Change& change);
    Routine CoverScreen(Change change);
    Routine Activate(std::shared_ptr<SceneLoad> load);
    Routine Reveal(Change change);

    static inline RoutineHandle singleSceneChange;
    static inline std::string _levelName;
    static inline std::string _lastLevel;
    static inline std::string _prevLevelName;
    static inline std::vector<Ref<Component>> _wait;
    static inline std::vector<std::string> currentAssetBundleNames;
    static inline int _loadExecCount = 0;
    static inline bool _isSceneDestroying = false;

    Ref<TipsPage> _tipsPage;
    Ref<UILoading> _loadingSign;

    std::vector<std::string> sceneStack;
};

}  // namespace zentrox
