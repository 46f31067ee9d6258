/*
 * Changes scenes behind a cover. A faded request reaches Begin, which starts Run if no change is
 * under way; Run notes the target in the history, loads the scene with activation held back,
 * covers the screen, activates the scene and reveals it. Load and LoadExec are the short way,
 * without cover or history. Both ways share the list of bundles to unload, which a new scene's
 * bundle must join only after the old ones are gone.
 */
#include "framework/scenes/scene_manager.h"

#include "creatures/creature_dictionary.h"
#include "creatures/tuning/battle_param.h"
#include "engine/assets/bundles.h"
#include "framework/scenes/fade_manager.h"
#include "framework/scenes/tips_page.h"
#include "framework/sound/bgm_manager.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "menus/widgets/ui_loading.h"
#include "touch/glyphs/platform_sprite_manager.h"

namespace zentrox {
namespace {

/// Lets the new scene's start hooks ask for the fade-in to wait.
constexpr float kSettleSeconds = 0.1f;

/// Counts for as long as its routine lives, which may be cut short by the destruction of its owner.
class Counted {
public:
    // The pre-increment yields the caller's counter itself, so the destructor lowers that same
    // variable. A copy would lower it once more, hence none is allowed.
    explicit Counted(int& count) : _count(++count) {}
    ~Counted() { --_count; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

private:
    int& _count;
};

}  // namespace

REGISTER_COMPONENT(SceneManager);

void SceneManager::ListFields(FieldList& fields) {
    fields.Add("_tipsPage", _tipsPage);
    fields.Add("_loadingSign", _loadingSign);
}

void SceneManager::Initialize() { _levelName = Scenes::activeName(); }

void SceneManager::OnLateFrame() { BattleParam::isUpdated = false; }

void SceneManager::LoadWithFade(std::string scene, int tips, float fadeOut, float fadeIn, LoadMode mode,
                                Callback<> onFinish) {
    LoadWithFade(std::move(scene), Color::black, tips, fadeOut, fadeIn, mode, std::move(onFinish));
}

void SceneManager::LoadWithFade(std::string scene, Color cover, int tips, float fadeOut, float fadeIn, LoadMode mode,
                                Callback<> onFinish) {
    Begin({std::move(scene), cover, tips, fadeOut, fadeIn, mode, std::move(onFinish)});
}

void SceneManager::LoadWithFadeQueue(std::string scene, int tips, float fadeOut, float fadeIn, LoadMode mode,
                                     Callback<> onFinish) {
    Change change{std::move(scene), Color::black, tips, fadeOut, fadeIn, mode, std::move(onFinish)};
    if (IsSceneChanging()) {
        Instance()->StartRoutine(BeginWhenIdle(std::move(change)));
    } else {
        Begin(std::move(change));
    }
}

bool SceneManager::LoadBackWithFade(int tips, float fadeOut, float fadeIn) {
    if (Instance()->sceneStack.empty()) {
        Log::Error("SceneStack is empty");
        return false;
    }
    // The entry stays on the stack here; NoteTarget pops it on finding the target at the top.
    LoadWithFade(Instance()->sceneStack.back(), tips, fadeOut, fadeIn);
    return true;
}

void SceneManager::LoadPrevWithFade(int tips, float fadeOut, float fadeIn) {
    LoadWithFade(_prevLevelName, tips, fadeOut, fadeIn);
}

void SceneManager::Begin(Change change) {
    // During a running change the request is dropped and its onFinish is not called;
    // LoadWithFadeQueue waits instead.
    if (!IsSceneChanging()) {
        singleSceneChange = Instance()->StartRoutine(Instance()->Run(std::move(change)));
    }
}

Routine SceneManager::BeginWhenIdle(Change change) {
    co_await While(IsSceneChanging);
    // The change that was waited for may have led to the wanted scene already; then nothing is
    // loaded.
    if (change.scene != _levelName) {
        Begin(std::move(change));
    }
}

// Takes the change by value, so that the routine still owns it across its waits, after Begin has
// returned.
Routine SceneManager::Run(Change change) {
    _tipsPage->Hide();
    FadeManager::Instance()->SetFadeColor(change.cover);
    co_await _tipsPage->Prepare(change.tips);
    if (PlatformSpriteManager::isExists()) {
        PlatformSpriteManager::Instance()->Reload();
    }
    NoteTarget(change);

    Bundles::LoadAssetBundle(change.scene);
    const std::shared_ptr<SceneLoad> load = Scenes::Load(change.scene, change.mode);
    // Reading goes on during the fade-out, but the scene must not appear before the screen is
    // covered.
    load->SetAllowActivation(false);
    _loadingSign->SetLoadingPhase(eLoadingPhase::LoadScene);

    co_await CoverScreen(change);
    co_await Activate(load);
    // Listed after Activate, which unloads every listed bundle; any sooner, the new scene would
    // lose its own.
    currentAssetBundleNames.push_back(change.scene);
    co_await Reveal(change);
}

void SceneManager::NoteTarget(const Change& change) {
    _prevLevelName = _levelName;
    _lastLevel = change.scene;
    // Additive loads and reloads leave the stack and the current level alone. Otherwise, going
    // from A to B pushes A, and going back to A finds it on top and pops it, so moving to and fro
    // does not grow the stack.
    if (change.mode != LoadMode::Single || change.scene == _prevLevelName) {
        return;
    }
    if (!sceneStack.empty() && sceneStack.back() == change.scene) {
        sceneStack.pop_back();
    } else {
        sceneStack.push_back(_prevLevelName);
    }
    _levelName = change.scene;
}

Routine SceneManager::CoverScreen(Change change) {
    if (change.mode == LoadMode::Single && BgmManager::isExists()) {
        BgmManager::Instance()->FadeOut(change.fadeOut);
    }
    if (change.fadeOut > 0) {
        FadeManager::Instance()->Set(1, change.fadeOut);
        co_await While([] { return FadeManager::Instance()->is_fading(); });
    }
    _loadingSign->Activate();
    if (_tipsPage->hasTip()) {
        co_await _tipsPage->FadeIn();
    }
}

Routine SceneManager::Activate(std::shared_ptr<SceneLoad> load) {
    // Activation is still barred, so this waits for the reading to be done and not for the load
    // itself.
    co_await Until([&load] { return load->progress() >= SceneLoad::kReadProgress; });
    if (_tipsPage->hasTip()) {
        _loadingSign->Deactivate();
        co_await _tipsPage->WaitForPlayer();
    }

    _isSceneDestroying = true;
    UnloadCurrentAssetBundles();
    load->SetAllowActivation(true);
    _loadingSign->SetLoadingPhase(eLoadingPhase::WaitDone);
    co_await load;

    _loadingSign->SetLoadingPhase(eLoadingPhase::SceneActivation);
    Log::Info("async.isDone = true");
    // Cleared before the event, so that subscribers do not find the old scene marked as still
    // being destroyed.
    _isSceneDestroying = false;
    // A subscriber that fails must not leave the screen covered.
    Guarded(*this, "onSceneChange", [this] { onSceneChange.Raise(); });
}

Routine SceneManager::Reveal(Change change) {
    // Started but not awaited: the tips fade out while the routine settles and waits below.
    StartRoutine(_tipsPage->FadeOutTips(change.fadeIn));
    co_await RealSeconds(kSettleSeconds);
    _loadingSign->SetLoadingPhase(eLoadingPhase::FadeWait);
    co_await While(isWaitingFade);

    _loadingSign->Deactivate();
    if (change.fadeIn > 0) {
        FadeManager::Instance()->Set(0, change.fadeIn);
    }
    // Runs as the fade-in starts, not when it has ended.
    change.onFinish();
}

void SceneManager::Load(std::string scene, bool dontdestory) {
    singleSceneChange = StartRoutine(LoadExec(std::move(scene), LoadMode::Single, dontdestory));
}

Routine SceneManager::LoadExec(std::string scene, LoadMode mode, bool dontdestory) {
    const Counted running(_loadExecCount);
    Bundles::LoadAssetBundle(scene);
    co_await Scenes::Load(scene, mode);

    if (mode == LoadMode::Single) {
        // Must come before the new name is listed below, since it empties the list. With
        // dontdestory the name is not listed, so later changes leave that bundle loaded.
        UnloadCurrentAssetBundles();
        _levelName = scene;
        singleSceneChange = {};
    }
    if (!dontdestory) {
        currentAssetBundleNames.push_back(scene);
    }
}

void SceneManager::AddFadeWait(Ref<Component> waiter) {
    _wait.push_back(waiter);
    Log::Info("[SceneManager]AddFadeWait:{0}:{1}", waiter->name(), _wait.size());
}

void SceneManager::RemoveFadeWait(Ref<Component> waiter) {
    if (const auto found = std::ranges::find(_wait, waiter); found != _wait.end()) {
        _wait.erase(found);
    }
    Log::Info("[SceneManager]RemoveFadeWait:{0}:{1}", waiter->name(), _wait.size());
}

bool SceneManager::isWaitingOnTips() { return isExists() && Instance()->_tipsPage->isWaiting(); }

bool SceneManager::isWaitingFade() {
    // Destroyed waiters are dropped on each check, so one that did not remove itself cannot hold
    // up the fade-in.
    std::erase(_wait, nullptr);
    return !_wait.empty();
}

void SceneManager::UnloadCurrentAssetBundles() {
    CreatureDictionary::Instance()->UnloadCheck();
    GadgetDictionary::Instance()->UnloadCheck();
    // The exchange leaves the list empty for the next scene. A name listed twice is unloaded
    // twice, matching its two loads.
    for (const std::string& bundle : std::exchange(currentAssetBundleNames, {})) {
        Bundles::UnloadAssetBundle(bundle);
    }
}

}  // namespace zentrox
