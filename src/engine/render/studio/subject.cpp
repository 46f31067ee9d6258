/*
 * Resolves a shot's subject into a single JSON object that can be built like a template. An id is
 * looked up as a template, then a scene, then a model, and the first that exists wins; a subject
 * that is already JSON skips the look-up. Either way the tree is then filtered, children included.
 */
#include "engine/render/studio/subject.h"

#include "engine/assets/mesh.h"
#include "engine/core/format.h"

namespace zentrox {
namespace {

constexpr std::string_view kDrawingClasses[] = {"Camera",          "Environment",        "Light",
                                                "LineRenderer",    "MeshRenderer",       "PostVolume",
                                                "ParticleEmitter", "SkinnedMeshRenderer"};

Json WithDrawingOnly(Json object) {
    Json::Object components = object["components"].AsObject();
    std::erase_if(components, [](const Json::Member& component) {
        // The class name ends at a '#', so "Light#2" is tested as "Light"; without one, `find`
        // gives `npos` and the whole key is compared.
        return std::ranges::count(kDrawingClasses, component.key.substr(0, component.key.find('#'))) == 0;
    });
    Json::Object children = object["children"].AsObject();
    for (Json::Member& child : children) {
        child.value = WithDrawingOnly(std::move(child.value));
    }
    object.Set("components", std::move(components));
    object.Set("children", std::move(children));
    return object;
}

Json ReadSubject(const std::string& id, const std::vector<std::string>& materials) {
    if (Assets::Exists(id, ".template.json")) {
        return Assets::ReadJson(Assets::PathOf(id, ".template.json"));
    }
    if (Assets::Exists(id, ".scene.json")) {
        // A scene has a list of objects but no root, so they become the children of a bare one.
        return Json::Object{{"children", Assets::ReadJson(Assets::PathOf(id, ".scene.json"))["objects"]}};
    }
    if (Assets::Exists(id, Mesh::kSuffix)) {
        const Json renderer =
            Json::Object{{"mesh", id}, {"materials", Json::Array(materials.begin(), materials.end())}};
        return Json::Object{{"components", Json::Object{{"MeshRenderer", renderer}}}};
    }
    throw DataError(Format("no template, scene or model has the id \"{0}\"", id));
}

}  // namespace

Json DescribeSubject(const Shot& shot) {
    Json object =
        WithDrawingOnly(shot.subject.isString() ? ReadSubject(shot.subject.AsString(), shot.materials) : shot.subject);
    // Applies to the root alone; children keep the state that their content gives them.
    object.Set("active", true);
    return object;
}

}  // namespace zentrox
