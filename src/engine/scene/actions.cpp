/*
 * Turns the text of a binding into a call on a component. `Bindings::Read` parses each entry,
 * finds a component that performs the action, and prepares the call once with a sample value, so
 * that an unsuitable argument shows up while content is read. `Call` prepares it again with the
 * event's value and runs it. A binding stores its target and the action's name rather than a
 * prepared call, which would be tied to one owner and could not be redirected to a clone.
 */
#include "engine/scene/actions.h"

#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/scene/object_builder.h"

namespace zentrox {
namespace {

constexpr std::string_view kSetActive = "SetActive";

Component* FindPerformer(const SceneObject& object, std::string_view action) {
    for (const auto& component : object.components()) {
        if (component->actionList().Find(action)) {
            return component.get();
        }
    }
    // `SetActive` belongs to the object, not to a component, so the transform stands in as the
    // target and `Prepare` reaches the object through it. A component that lists an action of this
    // name itself comes first.
    return action == kSetActive ? &object.transform() : nullptr;
}

/// The object itself and its ancestors come first, then whatever lies below each of them.
Component* FindNearestPerformer(const SceneObject& from, std::string_view action) {
    Component* found = nullptr;
    for (const SceneObject* above = &from; above && !found; above = above->parent()) {
        found = FindPerformer(*above, action);
    }
    for (const SceneObject* scope = &from; scope && !found; scope = ObjectBuilder::ScopeAround(*scope)) {
        // The callback cannot end the visit, so it keeps the first hit and ignores later ones.
        scope->Visit(true, [&](const SceneObject& object) { found = found ? found : FindPerformer(object, action); });
    }
    return found;
}

// Whole numbers are tried before fractions, so "3" stays an integer, "3.5" becomes a float and
// "left" a string. Empty text gives null, which `Prepare` takes as no argument: "Play()" means the
// same as "Play".
Json ParseArgument(std::string_view text) {
    if (text == "true" || text == "false") {
        return text == "true";
    }
    if (const std::optional<int64_t> whole = ParseInt(text)) {
        return *whole;
    }
    if (const std::optional<float> number = ParseFloat(text)) {
        return *number;
    }
    return text.empty() ? Json{} : Json(std::string(text));
}

}  // namespace

// The list keeps a view of the name, not a copy, so the characters must outlive it, as those of a
// literal do.
void ActionList::Add(std::string_view name, Preparation prepare) { _actions.emplace_back(name, std::move(prepare)); }

const ActionList::Preparation* ActionList::Find(std::string_view name) const {
    const auto found = std::ranges::find_if(_actions, [name](const auto& action) { return action.first == name; });
    return found == _actions.end() ? nullptr : &found->second;
}

std::function<void()> Bindings::Binding::Prepare(const Json& value) const {
    ActionList actions = target->actionList();
    actions.Add(kSetActive, &target->object(), &SceneObject::SetActive);
    // A bound action must stay on its component's list, as the result of `Find` is used without a
    // test for null. The returned call holds the owner and the value, so it does not need the
    // local list.
    return (*actions.Find(action))(argument.isNull() ? value : argument, {.component = target.get()});
}

Bindings::Binding Bindings::Parse(std::string_view text, SceneObject& from) {
    Binding binding;
    // The argument is cut off before the search for a dot; otherwise the one in "SetVolume(0.5)"
    // would be taken for the end of an object's name. In "Play(12)", `open` is 4 and the size 8,
    // so the argument is the 2 characters from 5 on.
    if (const size_t open = text.find('('); open != std::string_view::npos && text.ends_with(')')) {
        binding.argument = ParseArgument(Trim(text.substr(open + 1, text.size() - open - 2)));
        text = text.substr(0, open);
    }

    const size_t dot = text.rfind('.');
    if (dot == std::string_view::npos) {
        binding.action = text;
        binding.target = FindNearestPerformer(from, binding.action);
    } else {
        binding.action = text.substr(dot + 1);
        const auto performs = [&](const SceneObject& object) {
            return FindPerformer(object, binding.action) != nullptr;
        };
        const SceneObject* object = ResolveReference(text.substr(0, dot), &from, performs);
        binding.target = object ? FindPerformer(*object, binding.action) : nullptr;
    }
    if (!binding.target) {
        throw DataError("no component lists this action");
    }
    return binding;
}

void Bindings::Read(const Json& json, const ReadContext& context, const Json& sample) {
    _bindings.clear();
    for (const Json& entry : json.isString() ? Json::Array{json} : json.AsArray()) {
        Within(entry.Dump(), [&] {
            if (!context.component) {
                throw DataError("only a component can be bound to an action");
            }
            _bindings.push_back(Parse(entry.AsString(), context.component->object()));
            // The prepared call is dropped without being run; only the reading of the argument is
            // tried.
            _bindings.back().Prepare(sample);
        });
    }
}

void Bindings::CopyFrom(const Bindings& source, const CloneMap& clones) {
    _bindings = source._bindings;
    for (Binding& binding : _bindings) {
        // The targets copied above are still those of the source, so each is mapped in place.
        CopyField(binding.target, binding.target, clones);
    }
}

void Bindings::Call(const Json& value) const {
    for (const Binding& binding : _bindings) {
        if (binding.target) {
            // Preparing can throw as well as calling, so both run inside the guard, and a failed
            // binding does not stop those after it.
            Guarded(*binding.target, binding.action, [&] { binding.Prepare(value)(); });
        }
    }
}

}  // namespace zentrox
