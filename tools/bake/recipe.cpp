/*
 * Wraps a parsed value tree in typed accessors whose errors name the path to the offending value.
 * Recipes derived from one root share a Usage record that notes by address which values were
 * looked up or taken whole. RejectUnreadKeys compares the tree with that record, so it must run
 * after all reading is done.
 */
#include "bake/recipe.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace zentrox::bake {
namespace {

// Stands in for absent keys, so that a Recipe has a value to point at even then.
const Value kNull;

bool IsHexColor(const std::string& text) {
    return (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
           text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
}

}  // namespace

glm::vec4 ParseHexColor(const std::string& text) {
    if (!IsHexColor(text)) {
        throw BakeError(fmt::format("'{}' is not a colour such as \"#rrggbb\"", text));
    }
    glm::vec4 color(1.0f);
    // Integer division gives 3 channels for 7 characters and 4 for 9; without the fourth, alpha
    // stays 1. In "#ff8000", channel 1 reads "80", which is 128 / 255.
    for (size_t channel = 0; channel < text.size() / 2; ++channel) {
        color[channel] = std::stoi(text.substr(1 + 2 * channel, 2), nullptr, 16) / 255.0f;
    }
    return color;
}

Recipe::Recipe(const Value& root) : Recipe(root, "", std::make_shared<Usage>()) {}

// Keeps a pointer to the value, so the tree must outlive the recipes made from it and stay where
// it is.
Recipe::Recipe(const Value& value, std::string path, std::shared_ptr<Usage> usage)
    : _value(&value), _path(std::move(path)), _usage(std::move(usage)) {}

std::string Recipe::PathTo(std::string_view key) const {
    return _path.empty() ? std::string(key) : fmt::format("{}.{}", _path, key);
}

Recipe Recipe::operator[](std::string_view key) const {
    // An absent value passes, so optional maps can be searched without a test and yield further
    // absent values.
    if (*this && !isMap()) {
        Fail("expected a map");
    }
    const auto found = _value->find(std::string(key));
    const Value& child = found == _value->end() ? kNull : *found;
    _usage->visited.insert(&child);
    return {child, PathTo(key), _usage};
}

Recipe Recipe::At(size_t index) const {
    if (!isList() || index >= _value->size()) {
        Fail(fmt::format("expected a list of at least {}", index + 1));
    }
    return {(*_value)[index], fmt::format("{}[{}]", _path, index), _usage};
}

std::vector<Recipe> Recipe::Items() const {
    if (!isList()) {
        // A lone value counts as a list of one, and an absent one as an empty list.
        return *this ? std::vector{*this} : std::vector<Recipe>{};
    }
    std::vector<Recipe> items;
    for (size_t index = 0; index < _value->size(); ++index) {
        items.push_back(At(index));
    }
    return items;
}

std::vector<std::pair<std::string, Recipe>> Recipe::Entries() const {
    if (*this && !isMap()) {
        Fail("expected a map");
    }
    std::vector<std::pair<std::string, Recipe>> entries;
    for (const auto& entry : _value->items()) {
        // Going through operator[] marks each key as visited, so names chosen freely, such as
        // those of bones, are not unknown.
        entries.emplace_back(entry.key(), (*this)[entry.key()]);
    }
    return entries;
}

float Recipe::Float() const {
    if (!isNumber()) {
        Fail("expected a number");
    }
    return _value->get<float>();
}

int Recipe::Int() const {
    if (!isNumber()) {
        Fail("expected a whole number");
    }
    // Rounds to the nearest whole number, so 2.6 gives 3; reading a double keeps large integers
    // exact.
    return static_cast<int>(std::lround(_value->get<double>()));
}

bool Recipe::Bool() const {
    if (!_value->is_boolean()) {
        Fail("expected true or false");
    }
    return _value->get<bool>();
}

std::string Recipe::Text() const {
    // Unquoted numbers serve as text too, so a name written as 12 reads as "12".
    if (isNumber()) {
        return _value->dump();
    }
    if (!isText()) {
        Fail("expected a text");
    }
    return _value->get<std::string>();
}

glm::vec2 Recipe::Vec2() const {
    if (isNumber()) {
        return glm::vec2(Float());
    }
    if (!isList() || _value->size() != 2) {
        Fail("expected a number or [x, y]");
    }
    return {At(0).Float(), At(1).Float()};
}

glm::vec3 Recipe::Vec3() const {
    if (isNumber()) {
        return glm::vec3(Float());
    }
    if (!isList() || _value->size() != 3) {
        Fail("expected a number or [x, y, z]");
    }
    return {At(0).Float(), At(1).Float(), At(2).Float()};
}

glm::vec4 Recipe::Rgba() const {
    if (isNumber()) {
        return {glm::vec3(Float()), 1.0f};
    }
    if (isText() && IsHexColor(Text())) {
        return ParseHexColor(Text());
    }
    if (!isList() || _value->size() < 3 || _value->size() > 4) {
        Fail("expected a colour: \"#rrggbb\" in quotes, or a list");
    }
    return {At(0).Float(), At(1).Float(), At(2).Float(), _value->size() == 4 ? At(3).Float() : 1.0f};
}

int Recipe::Choice(std::initializer_list<std::string_view> names) const {
    // Absence selects the first name, so callers must list their default first.
    if (!*this) {
        return 0;
    }
    const auto found = std::ranges::find(names, Text());
    if (found == names.end()) {
        Fail(fmt::format("'{}' is not one of {}", Text(), fmt::join(names, ", ")));
    }
    return static_cast<int>(found - names.begin());
}

const Value& Recipe::raw() const {
    _usage->takenWhole.insert(_value);
    return *_value;
}

void Recipe::Fail(const std::string& problem) const {
    // Always throws, which is why callers go on without a return after a failed check.
    throw BakeError(_path.empty() ? problem : fmt::format("{}: {}", _path, problem));
}

void Recipe::RejectUnreadKeys() const {
    if (!_value->is_structured() || _usage->takenWhole.contains(_value)) {
        return;
    }
    if (isList()) {
        for (const Recipe& item : Items()) {
            item.RejectUnreadKeys();
        }
        return;
    }
    for (const auto& entry : _value->items()) {
        // Built directly, since operator[] would mark the key as visited and hide the very thing
        // being looked for.
        const Recipe child(entry.value(), PathTo(entry.key()), _usage);
        // Keys with a null value pass even if nothing asked for them.
        if (child && !_usage->visited.contains(child._value)) {
            child.Fail("unknown key");
        }
        child.RejectUnreadKeys();
    }
}

}  // namespace zentrox::bake
