/*
 * Turns a textual reference into an object in one of three ways: a template by id, a path from the
 * referring object, or a search that widens from that object through its ancestors. A candidate
 * must also pass `accepts`, so the search goes on past a namesake that lacks the wanted component.
 * ReadReference adds a field's rules for null and for failure.
 */
#include "engine/scene/reference_field.h"

#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/scene/object_builder.h"

namespace zentrox {
namespace {

constexpr std::string_view kTemplatePrefix = "template:";

using Accepts = std::function<bool(const SceneObject&)>;

SceneObject* Follow(const SceneObject& start, std::string_view path, const Accepts& accepts) {
    const Ref<Transform> end = start.transform().Find(path);
    return end && accepts(end->object()) ? &end->object() : nullptr;
}

/// Breadth first, so that the nearest of several namesakes wins.
SceneObject* SearchBelow(const SceneObject& top, std::string_view path, const Accepts& accepts) {
    std::vector<const SceneObject*> queue{&top};
    // Walked by index, because push_back may move the queue's elements.
    for (size_t index = 0; index < queue.size(); ++index) {
        if (SceneObject* found = Follow(*queue[index], path, accepts)) {
            return found;
        }
        for (const auto& child : queue[index]->children()) {
            queue.push_back(child.get());
        }
    }
    return nullptr;
}

}  // namespace

SceneObject* ResolveReference(std::string_view reference, SceneObject* from, const Accepts& accepts) {
    if (reference.starts_with(kTemplatePrefix)) {
        return Follow(*LoadTemplate(reference.substr(kTemplatePrefix.size())), ".", accepts);
    }
    // A relative path that fails here is not searched for in wider scopes.
    if (from && reference.starts_with('.')) {
        return Follow(*from, reference, accepts);
    }
    // From Arm within Player, "Hand" is tried below Arm, then below Player, then further out.
    for (const SceneObject* scope = from; scope; scope = ObjectBuilder::ScopeAround(*scope)) {
        if (SceneObject* found = SearchBelow(*scope, reference, accepts)) {
            return found;
        }
    }
    return nullptr;
}

SceneObject* ReadReference(const Json& json, const ReadContext& context, const std::type_info& wanted,
                           bool (*accepts)(const SceneObject&)) {
    if (json.isNull() || !context.isContent) {
        return nullptr;
    }
    // Without a component there is no starting object, and only a "template:" reference can
    // resolve.
    SceneObject* from = context.component ? &context.component->object() : nullptr;
    SceneObject* found = ResolveReference(json.AsString(), from, accepts);
    if (!found) {
        throw DataError(Format("no {0} is found at {1}", TypeName(wanted), json.Dump()));
    }
    return found;
}

}  // namespace zentrox
