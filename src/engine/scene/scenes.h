#pragma once

#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/scene/scene_object.h"

namespace zentrox {

enum class LoadMode {
    Single,    ///< replaces every loaded scene
    Additive,  ///< joins them
};

/// A scene on its way in: it is read in one frame, and activated in a later one if that is allowed.
class SceneLoad {
public:
    /// What `progress` reads while the scene waits to be activated.
    static constexpr float kReadProgress = 0.9f;

    SceneLoad(std::string name, LoadMode mode) : _name(std::move(name)), _mode(mode) {}

    float progress() const;
    bool isDone() const { return _isDone; }
    /// Activation is allowed unless this says otherwise.
    void SetAllowActivation(bool allow) { _allowsActivation = allow; }

private:
    friend class Scenes;

    std::string _name;
    LoadMode _mode;
    std::unique_ptr<SceneObject> _root;
    bool _allowsActivation = true;
    bool _isDone = false;
};

inline Until operator co_await(const std::shared_ptr<SceneLoad>& load) {
    return Until([load] { return load->isDone(); });
}

/// The loaded scenes, and the objects that outlast them. A scene is named as in the bundle of the same name.
class Scenes {
public:
    /// A scene that cannot be read is logged as an error, and ends the program.
    static std::shared_ptr<SceneLoad> Load(std::string name, LoadMode mode);
    /// For tools and tests. Throws a `DataError`.
    static void LoadNow(const std::string& name, LoadMode mode);
    /// Destroys the scene's objects at once.
    static void Unload(std::string_view name);

    static bool IsLoaded(std::string_view name);
    /// The latest scene that was loaded singly. New objects go there.
    static const std::string& activeName() { return activeRoot().name(); }
    /// Raised with a scene's name, after its create hooks and before its start hooks.
    static Event<std::string>& onLoaded();

    /// Lets an object at the top of a scene outlast every scene change. Does nothing for an object with a parent.
    static void MakePersistent(SceneObject& object);

    /// Creates and enables a component of a scene that is being activated, ahead of its turn.
    static void CreateEarly(Component& component);

    /// These search the active objects of all scenes. `path` is a name, or a name followed by a path below it.
    static Ref<SceneObject> FindByName(std::string_view path);
    static Ref<SceneObject> FindByTag(std::string_view tag);
    static std::vector<Ref<SceneObject>> FindAllByTag(std::string_view tag);

    template <class T>
    static Ref<T> Find() {
        for (const SceneObject* root : roots()) {
            if (const Ref<T> found = root->GetComponentInChildren<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    static std::vector<Ref<T>> FindAll(bool includeInactive = false) {
        std::vector<Ref<T>> found;
        for (const SceneObject* root : roots()) {
            for (const auto& object : root->children()) {
                if (includeInactive || object->activeSelf()) {
                    const std::vector<Ref<T>> below = object->GetComponentsInChildren<T>(includeInactive);
                    found.insert(found.end(), below.begin(), below.end());
                }
            }
        }
        return found;
    }

private:
    friend class Engine;
    friend class Lifecycle;
    friend class ObjectBuilder;
    friend class SceneObject;

    /// Each scene hangs from a hidden root object that bears its name.
    static std::vector<const SceneObject*> roots();
    static SceneObject& activeRoot();
    static SceneObject& persistentRoot();
    static SceneObject& templateRoot();

    static std::unique_ptr<SceneObject> Read(const std::string& name);
    static void Activate(std::unique_ptr<SceneObject> root, LoadMode mode);
    static void AdvanceLoads();
    static void UnloadEverything();
    static void ReleaseUnloaded();
};

}  // namespace zentrox
