/*
 * Converts bindings between their stored form, which names actions and elements, and the form used
 * in play, which holds numbers, and keeps saved maps as JSON files. ResolveBindings gives up at
 * the first unknown name. LoadBindings therefore calls it one entry at a time, so that a bad entry
 * affects only its own action, and then fills the gaps from the defaults. SaveBindings makes the
 * opposite conversion.
 */
#include "engine/input/controllers/binding_files.h"

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/input/controllers/controller_layout.h"
#include "engine/input/controllers/controllers.h"
#include "engine/platform/application.h"

namespace zentrox {
namespace {

std::filesystem::path FileOf(const std::string& name) {
    return Application::dataFolder() / "controllers" / (name + ".json");
}

// Turns a failed lookup into an error that quotes the name, and reduces keys, mouse elements and
// pad elements alike to the int that a Binding stores.
template <class Element>
int ElementOrThrow(std::optional<Element> element, const std::string& name) {
    if (!element) {
        throw DataError(Format("there is no element \"{0}\"", name));
    }
    return ToInt(*element);
}

// A type that is neither keyboard nor mouse is read as a pad. The resulting number does not say
// which enum it came from, so NameOfElement needs the same type to turn it back.
int ElementNamed(const std::string& name, ControllerType type) {
    if (type == ControllerType::Keyboard) {
        return ElementOrThrow(KeyNamed(name), name);
    }
    if (type == ControllerType::Mouse) {
        return ElementOrThrow(EnumFromName<MouseElement>(name), name);
    }
    return ElementOrThrow(EnumFromName<PadElement>(name), name);
}

std::string NameOfElement(int element, ControllerType type) {
    if (type == ControllerType::Keyboard) {
        return KeyName(static_cast<Key>(element));
    }
    if (type == ControllerType::Mouse) {
        return EnumName(static_cast<MouseElement>(element));
    }
    return EnumName(static_cast<PadElement>(element));
}

}  // namespace

std::vector<Binding> ResolveBindings(const std::vector<NamedBinding>& named, ControllerType type) {
    std::vector<Binding> bindings;
    for (const NamedBinding& entry : named) {
        const int action = Controllers::ActionId(entry.action);
        if (action == Controllers::kNoAction) {
            throw DataError(Format("there is no action \"{0}\"", entry.action));
        }
        bindings.push_back({action, ElementNamed(entry.element, type), entry.range, entry.contribution, entry.invert});
    }
    return bindings;
}

// Each entry is checked once, here. An action that the game no longer has is passed over; an action with an entry
// that cannot be used, or with none at all (a file older than the action), gets its default bindings, so that a
// damaged or old file leaves no action out of reach.
std::optional<std::vector<Binding>> LoadBindings(const std::string& name, ControllerType type) {
    const std::optional<std::string> text = ReadFile(FileOf(name));
    if (!text) {
        return std::nullopt;
    }
    std::vector<Json> entries;
    try {
        // An empty array is still a readable file: it yields the default bindings, not nullopt.
        entries = Json::Parse(*text).AsArray();
    } catch (const DataError& error) {
        Log::Warning("The saved controls {0} are passed over: {1}", name, error.what());
        return std::nullopt;
    }

    std::vector<Binding> bindings;
    std::vector<bool> isDamaged(Controllers::actionCount(), false);
    for (int index = 0; index < std::ssize(entries); ++index) {
        // Declared outside the try so that the handler can still see an action name that was read
        // before a later field failed.
        NamedBinding named;
        try {
            FieldCodec<NamedBinding>::Read(named, entries[index], {.isContent = false});
            if (!EnumFromInt<AxisRange>(ToInt(named.range)) || !EnumFromInt<Pole>(ToInt(named.contribution))) {
                throw DataError("the range or the contribution is none of the known ones");
            }
            // Tested before ResolveBindings, which would throw for an unknown action and cause a
            // warning; here the entry is skipped silently.
            if (Controllers::ActionId(named.action) == Controllers::kNoAction) {
                continue;
            }
            // One entry goes in, so the call either throws or returns exactly one binding, and
            // front() is valid.
            bindings.push_back(ResolveBindings({named}, type).front());
        } catch (const DataError& error) {
            // A field that cannot be read stops the reading of those after it, so the action may be known.
            Log::Warning("The saved controls {0}: entry {1} is passed over: {2}", name, index, error.what());
            if (const int action = Controllers::ActionId(named.action); action != Controllers::kNoAction) {
                isDamaged[action] = true;
            }
        }
    }

    // Removes the usable entries of a damaged action too. If one of its two entries failed, the
    // other goes as well, and the action counts as unbound below and gets its defaults instead of
    // a partial set.
    std::erase_if(bindings, [&isDamaged](const Binding& binding) { return isDamaged[binding.action]; });
    std::vector<bool> isBound(Controllers::actionCount(), false);
    for (const Binding& binding : bindings) {
        isBound[binding.action] = true;
    }
    // isBound is deliberately left unchanged in this loop: an action with two default bindings
    // receives both, where marking it after the first would lose the second.
    for (const Binding& binding : Controllers::DefaultBindings(type)) {
        if (!isBound[binding.action]) {
            bindings.push_back(binding);
        }
    }
    return bindings;
}

bool SaveBindings(const std::string& name, const ControllerMap& map) {
    if (!Application::ownsDataFolder()) {
        Log::Warning("The controls {0} are not saved: another copy of the game is using the data folder", name);
        return false;
    }
    std::vector<NamedBinding> named;
    for (const Binding& binding : map.bindings()) {
        named.push_back({Controllers::ActionName(binding.action), NameOfElement(binding.element, map.type()),
                         binding.range, binding.contribution, binding.invert});
    }

    std::error_code error;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is no error. On failure the write is skipped, so the warning carries the folder's error.
    std::filesystem::create_directories(FileOf(name).parent_path(), error);
    if (!error) {
        error = WriteFileSafely(FileOf(name), ToJson(named));
    }
    if (error) {
        Log::Warning("The controls {0} could not be saved: {1}", name, error.message());
    }
    return !error;
}

}  // namespace zentrox
