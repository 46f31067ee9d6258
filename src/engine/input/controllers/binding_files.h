#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/input/controllers/controller_map.h"

namespace zentrox {

struct NamedBinding;

/// Throws a `DataError` for an unknown action or element.
std::vector<Binding> ResolveBindings(const std::vector<NamedBinding>& named, ControllerType type);

/// Each saved map is a file of that name in the data folder's "controllers". A missing or unreadable one gives
/// nothing; an action that a readable one binds badly, or not at all, gets its default bindings.
std::optional<std::vector<Binding>> LoadBindings(const std::string& name, ControllerType type);
/// Replaces the file whole or not at all, and logs a warning when it cannot. Answers whether it was saved.
bool SaveBindings(const std::string& name, const ControllerMap& map);

}  // namespace zentrox
