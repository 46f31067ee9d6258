#pragma once

#include <string>
#include <string_view>

namespace zentrox {

/// The name of a shader property, looked up once. Keep it in a static where it is used every frame.
class PropertyId {
public:
    PropertyId(std::string_view name);
    PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}
    PropertyId(const char* name) : PropertyId(std::string_view(name)) {}

    const std::string& name() const { return *_name; }

    bool operator==(const PropertyId&) const = default;

private:
    const std::string* _name;
};

}  // namespace zentrox
