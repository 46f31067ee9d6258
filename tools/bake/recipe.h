#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "bake/value.h"

namespace zentrox::bake {

/// A place in an expanded source, which reads typed values and names its key path in errors.
///
/// An absent key reads as null. Readers with a fallback return it for null; the others throw `BakeError`.
class Recipe {
public:
    /// `root` must outlive the recipe and everything reached from it.
    explicit Recipe(const Value& root);

    Recipe operator[](std::string_view key) const;
    Recipe At(size_t index) const;

    /// The elements of a list, nothing for null, and otherwise the value alone.
    std::vector<Recipe> Items() const;
    std::vector<std::pair<std::string, Recipe>> Entries() const;

    explicit operator bool() const { return !_value->is_null(); }
    bool isList() const { return _value->is_array(); }
    bool isMap() const { return _value->is_object(); }
    bool isNumber() const { return _value->is_number(); }
    bool isText() const { return _value->is_string(); }

    float Float() const;
    int Int() const;
    bool Bool() const;
    std::string Text() const;
    glm::vec2 Vec2() const;  ///< a single number stands for every component
    glm::vec3 Vec3() const;  ///< a single number stands for every component
    glm::vec4 Rgba() const;  ///< "#rrggbb[aa]", a list or a grey level, in sRGB as written

    float Float(float fallback) const { return *this ? Float() : fallback; }
    int Int(int fallback) const { return *this ? Int() : fallback; }
    bool Bool(bool fallback) const { return *this ? Bool() : fallback; }
    std::string Text(const std::string& fallback) const { return *this ? Text() : fallback; }
    glm::vec2 Vec2(glm::vec2 fallback) const { return *this ? Vec2() : fallback; }
    glm::vec3 Vec3(glm::vec3 fallback) const { return *this ? Vec3() : fallback; }
    glm::vec4 Rgba(glm::vec4 fallback) const { return *this ? Rgba() : fallback; }

    /// The position of this text among `names`; 0 for null.
    int Choice(std::initializer_list<std::string_view> names) const;

    /// The value itself. Everything below it counts as read.
    const Value& raw() const;

    /// The value as JSON, without counting anything as read.
    std::string Dump() const { return _value->dump(); }

    [[noreturn]] void Fail(const std::string& problem) const;

    /// Fails on the first key below this place that nobody asked for, which is usually a misspelling.
    void RejectUnreadKeys() const;

private:
    struct Usage {
        std::unordered_set<const Value*> visited;
        std::unordered_set<const Value*> takenWhole;
    };

    Recipe(const Value& value, std::string path, std::shared_ptr<Usage> usage);

    std::string PathTo(std::string_view key) const;

    const Value* _value;
    std::string _path;
    std::shared_ptr<Usage> _usage;
};

/// Reads "#rrggbb" or "#rrggbbaa". Throws `BakeError` for anything else.
glm::vec4 ParseHexColor(const std::string& text);

}  // namespace zentrox::bake
