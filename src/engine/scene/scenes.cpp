/*
 * Keeps the loaded scenes as a list of hidden root objects, and brings queued scenes into it. Load
 * only queues a request; AdvanceLoads later reads the front one and, in another call, passes it to
 * Activate, which lists the root, runs activation and raises onLoaded. Destroyed roots stay listed
 * until ReleaseUnloaded, so searches go through roots(), which leaves out inactive ones and puts
 * the persistent root last.
 */
#include "engine/scene/scenes.h"

#include <deque>

#include "engine/assets/bundles.h"
#include "engine/core/log.h"
#include "engine/core/math/random.h"
#include "engine/platform/application.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/object_builder.h"

namespace zentrox {
namespace {

/// The active scene comes first. An unloaded scene stays here, destroyed, to the end of the frame.
[[clang::no_destroy]] std::vector<std::unique_ptr<SceneObject>> loaded;
// Handled strictly from the front, so a load that may not activate yet holds back those behind it.
[[clang::no_destroy]] std::deque<std::shared_ptr<SceneLoad>> loads;

SceneObject* FindLoaded(std::string_view name) {
    const auto found = std::ranges::find_if(
        loaded, [name](const auto& root) { return root->activeInHierarchy() && root->name() == name; });
    return found == loaded.end() ? nullptr : found->get();
}

// A new object starts with _activeInHierarchy false, and roots() and FindLoaded would pass over
// such a root.
std::unique_ptr<SceneObject> MakeActiveRoot() {
    auto root = std::make_unique<SceneObject>("");
    Lifecycle::RefreshActivation(*root);
    return root;
}

// Goes by index from the back, because a destroy hook may insert a root through activeRoot.
void DestroyLoaded() {
    for (size_t count = loaded.size(); count > 0; --count) {
        Lifecycle::DestroyNow(*loaded[count - 1]);
    }
}

}  // namespace

float SceneLoad::progress() const {
    // Tested first, because activation moves _root away and a finished load would otherwise read
    // 0.
    if (_isDone) {
        return 1;
    }
    return _root ? kReadProgress : 0;
}

std::shared_ptr<SceneLoad> Scenes::Load(std::string name, LoadMode mode) {
    return loads.emplace_back(std::make_shared<SceneLoad>(std::move(name), mode));
}

// The scene is read before Activate is entered, so a failed read throws while the loaded scenes
// are still intact.
void Scenes::LoadNow(const std::string& name, LoadMode mode) { Activate(Read(name), mode); }

std::unique_ptr<SceneObject> Scenes::Read(const std::string& name) {
    const std::string id = Bundles::IdOf(name, name);
    std::unique_ptr<SceneObject> root = Within(id + ".scene", [&id] {
        return ObjectBuilder::Read(Assets::ReadJson(Assets::PathOf(id, ".scene.json"))["objects"]);
    });
    root->SetName(name);
    return root;
}

void Scenes::Activate(std::unique_ptr<SceneObject> root, LoadMode mode) {
    if (mode == LoadMode::Single) {
        DestroyLoaded();
        RestartLookSeeds();
    } else {
        // Called for its effect: without a live root in front, the added scene could end up first
        // and be taken for the active one.
        activeRoot();
    }
    SceneObject& scene = **loaded.insert(mode == LoadMode::Single ? loaded.begin() : loaded.end(), std::move(root));
    // Set directly, because SetActive would go through _parent, which a root does not have.
    scene._activeSelf = true;
    Lifecycle::RefreshActivation(scene);
    onLoaded().Raise(scene.name());
}

void Scenes::AdvanceLoads() {
    if (loads.empty()) {
        return;
    }
    SceneLoad& load = *loads.front();
    if (!load._root) {
        try {
            load._root = Read(load._name);
        } catch (const DataError& error) {
            Log::Error("{0}", error.what());
            Application::Quit();
            loads.clear();
        }
    } else if (load._allowsActivation) {
        // The load stays at the front while hooks run. A hook that calls Load appends behind it,
        // so pop_front still removes this one.
        Activate(std::move(load._root), load._mode);
        load._isDone = true;
        loads.pop_front();
    }
}

void Scenes::Unload(std::string_view name) { DestroyNow(FindLoaded(name)); }

void Scenes::UnloadEverything() {
    loads.clear();
    DestroyLoaded();
    // children() returns a copy, so destroying objects does not disturb the loop. Each reference
    // is tested because an earlier object's destroy hook may have ended it.
    for (const Ref<Transform>& object : persistentRoot().transform().children()) {
        DestroyNow(object ? &object->object() : nullptr);
    }
    // Destroy hooks may have made new objects.
    DestroyLoaded();
}

// Frees whole trees, components included, so RoutineScheduler::Sweep has to run before it.
void Scenes::ReleaseUnloaded() {
    std::erase_if(loaded, [](const auto& root) { return root->isDestroyed(); });
}

bool Scenes::IsLoaded(std::string_view name) { return FindLoaded(name) != nullptr; }

Event<std::string>& Scenes::onLoaded() {
    static Event<std::string> event;
    return event;
}

void Scenes::MakePersistent(SceneObject& object) {
    if (!object.parent() && !object.isTemplate() && object._parent != &persistentRoot()) {
        object.MoveUnder(persistentRoot());
    }
}

void Scenes::CreateEarly(Component& component) { Lifecycle::Reconcile(component); }

std::vector<const SceneObject*> Scenes::roots() {
    std::vector<const SceneObject*> roots;
    for (const auto& root : loaded) {
        if (root->activeInHierarchy()) {
            roots.push_back(root.get());
        }
    }
    roots.push_back(&persistentRoot());
    return roots;
}

// May change the list. If the active scene was unloaded, a new unnamed root goes in front, even
// when additive scenes are still loaded.
SceneObject& Scenes::activeRoot() {
    if (loaded.empty() || loaded.front()->isDestroyed()) {
        loaded.insert(loaded.begin(), MakeActiveRoot());
    }
    return *loaded.front();
}

SceneObject& Scenes::persistentRoot() {
    [[clang::no_destroy]] static const std::unique_ptr<SceneObject> root = MakeActiveRoot();
    return *root;
}

// Unlike the persistent root, it is not activated here.
SceneObject& Scenes::templateRoot() {
    [[clang::no_destroy]] static SceneObject root("");
    return root;
}

Ref<SceneObject> Scenes::FindByName(std::string_view path) {
    Ref<SceneObject> found;
    for (const SceneObject* root : roots()) {
        root->Visit(false, [&](const SceneObject& object) {
            // The path is tried below every active object, hidden roots included: "Arm/Hand"
            // matches wherever an object has a child Arm with a child Hand. The first match is
            // kept, and the rest of the walk looks up nothing.
            const Ref<Transform> match = found ? nullptr : object.transform().Find(path);
            if (match && match->object().activeInHierarchy()) {
                found = match->object();
            }
        });
    }
    return found;
}

Ref<SceneObject> Scenes::FindByTag(std::string_view tag) {
    const std::vector<Ref<SceneObject>> found = FindAllByTag(tag);
    return found.empty() ? nullptr : found.front();
}

// Results follow the order of roots(), so FindByTag prefers the active scene to persistent
// objects.
std::vector<Ref<SceneObject>> Scenes::FindAllByTag(std::string_view tag) {
    std::vector<Ref<SceneObject>> found;
    for (const SceneObject* root : roots()) {
        root->Visit(false, [&](SceneObject& object) {
            if (object.HasTag(tag)) {
                found.emplace_back(object);
            }
        });
    }
    return found;
}

}  // namespace zentrox
