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

template <class Element>
int ElementOrThrow(std::optional<Element> element, const std::string& name) {
    if (!element) {
        throw DataError(Format("there is no element \"{0}\"", name));
    }
    return ToInt(*element);
}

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

std::optional<std::vector<Binding>> LoadBindings(const std::string& name, ControllerType type) {
    const std::optional<std::string> text = ReadFile(FileOf(name));
    if (!text) {
        return std::nullopt;
    }
    try {
        std::vector<NamedBinding> named;
        FromJsonOverwrite(*text, named);
        return ResolveBindings(named, type);
    } catch (const DataError& error) {
        Log::Warning("The saved controls {0} are passed over: {1}", name, error.what());
        return std::nullopt;
    }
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
