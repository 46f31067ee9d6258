/*
 * Checks that the built-in resources exist, initializes the bundles and then loads the shared data
 * step by step in one routine. The ready flag, which other start-up code polls, is raised only
 * after the last step. An exception on the way is logged and ends the application, and the flag
 * stays false.
 */
#include "framework/startup/asset_bundle_setup.h"

#include "battle/levels/level_dictionary.h"
#include "battle/stage/stage_dictionary.h"
#include "creatures/creature_dictionary.h"
#include "creatures/tuning/battle_param.h"
#include "engine/platform/application.h"
#include "framework/localization/localization_data.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "gadgets/skills/skill_dictionary.h"

namespace zentrox {
namespace {

// Plain function pointers let catalogues of unrelated classes share one constexpr table.
struct Catalogue {
    const char* bundle;
    Routine (*load)(std::string bundle);
    bool (*isLoaded)();
};

// T must offer a static LoadFromAssetBundle and a static Instance that is null until the catalogue
// is loaded. The lambda captures nothing, so it converts to the function pointer.
template <class T>
constexpr Catalogue CatalogueIn(const char* bundle) {
    return {bundle, T::LoadFromAssetBundle, [] { return T::Instance() != nullptr; }};
}

constexpr Catalogue kCatalogues[] = {
    CatalogueIn<LocalizationData>("localizationdata"),
    CatalogueIn<GadgetDictionary>("gadgetdictionary"),
    CatalogueIn<CreatureDictionary>("creaturedictionary"),
    CatalogueIn<SkillDictionary>("skilldictionary"),
    CatalogueIn<LevelDictionary>("leveldictionary"),
    CatalogueIn<StageDictionary>("stagedictionary"),
    CatalogueIn<BattleParam>("battleparam"),
};

/// The built-in resources that the game reads as it starts or later. Each is looked up when it is first needed, and a
/// missing one would give silent defaults or a crash then.
constexpr std::string_view kResources[] = {
    "BuiltinSettings", "PCDefaultParameter",  "PhysicsSettings",
    "Renderpipelines", "StringsDictionary",   "TipsData",
    "physics_world",   "Scriptable/Savedata", "Scriptable/UIConfigurations",
    "controllers",     "PublisherSettings",
};

// Stops at the first missing name. "TipsData", for example, is looked up as "resources/TipsData"
// with the suffix of data assets.
void RequireResources() {
    for (const std::string_view name : kResources) {
        const std::string id = Format("resources/{0}", name);
        if (!Assets::Exists(id, DataAsset::kSuffix)) {
            throw DataError(Format("{0} is missing", Assets::PathOf(id, DataAsset::kSuffix).string()));
        }
    }
}

/// What is loaded from these stays in memory for the whole run.
constexpr std::string_view kSharedBundles[] = {"lit",           "litdamagefx",    "shaders",      "shaders_particle",
                                               "shaders_trail", "globalvolumeui", "battle_assets"};

}  // namespace

REGISTER_COMPONENT(AssetBundleSetup);

Routine AssetBundleSetup::OnStartRoutine() {
    // Once the bundles are initialized, a further run leaves at once and does not load anything
    // twice.
    if (Bundles::isInitialized()) {
        co_return;
    }
    try {
        RequireResources();
        Bundles::Initialize();
        co_await LoadCatalogues();
        std::ranges::for_each(kSharedBundles, Bundles::LoadAssetBundle);

        // The language is reached through the localization catalogue, so this has to follow
        // LoadCatalogues.
        co_await LocalizationData::Entity()->FirstLoadLanguage();
        Instantiate(co_await Bundles::LoadTemplateAsync("touchcanvasstatic", "touchcanvasstatic"));
        _globalVolume = co_await Bundles::LoadTemplateAsync("globalvolumeui", "GlobalVolumeUI");
        // Initializer waits for this flag before it turns to the save and the first scene, so it
        // must stay the last step.
        _isReady = true;
    } catch (const std::exception& error) {
        Log::Error("Zentrox cannot start: {0}. Its data is damaged; install or bake it again.", error.what());
        Application::Quit();
    }
}

Routine AssetBundleSetup::LoadCatalogues() {
    std::vector<RoutineHandle> loads;
    for (const Catalogue& catalogue : kCatalogues) {
        // Every load is started before the first one is awaited; awaiting inside this loop would
        // run them one after another.
        loads.push_back(StartRoutine(catalogue.load(catalogue.bundle)));
    }
    for (const RoutineHandle& load : loads) {
        co_await load;
    }

    // A load may end without an exception and still leave no instance. Checking here, after all
    // have ended, turns that into an error that names the bundle.
    for (const Catalogue& catalogue : kCatalogues) {
        if (!catalogue.isLoaded()) {
            throw DataError(Format("the catalogue \"{0}\" did not load", catalogue.bundle));
        }
    }
}

}  // namespace zentrox
