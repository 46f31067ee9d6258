#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Declares a scoped enum that knows the names of its values, for content, logs and checks of outside input:
///
///     NAMED_ENUM(eSide, uint8_t, Left, Right, None = 255);
///
/// A value is written with integers, earlier names, `<<` and `|`. The FLAGS forms add the bit operators, and the MEMBER
/// forms are for use inside a class.
#define NAMED_ENUM(Name, Base, ...) ZENTROX_ENUM(inline, Name, Base, __VA_ARGS__)
#define MEMBER_ENUM(Name, Base, ...) ZENTROX_ENUM(friend, Name, Base, __VA_ARGS__)
#define FLAGS_ENUM(Name, Base, ...) ZENTROX_FLAGS(inline, Name, Base, __VA_ARGS__)
#define MEMBER_FLAGS_ENUM(Name, Base, ...) ZENTROX_FLAGS(friend, Name, Base, __VA_ARGS__)

#define ZENTROX_ENUM(linkage, Name, Base, ...)                                     \
    enum class Name : Base { __VA_ARGS__ };                                        \
    [[maybe_unused]] linkage const char* EnumSource(Name) { return #__VA_ARGS__; } \
    static_assert(true)

#define ZENTROX_FLAGS(linkage, Name, Base, ...)        \
    ZENTROX_ENUM(linkage, Name, Base, __VA_ARGS__);    \
    [[maybe_unused]] linkage void MarkAsFlags(Name) {} \
    static_assert(true)

namespace zentrox {

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) { EnumSource(value); };

template <class E>
concept FlagsEnum = NamedEnum<E> && requires(E value) { MarkAsFlags(value); };

/// The names and values of one enum, in the order of their declaration.
class EnumTable {
public:
    struct Entry {
        std::string_view name;
        int64_t value = 0;
    };

    /// `source` is the text between the enum's braces, and outlives the table.
    explicit EnumTable(std::string_view source);

    template <NamedEnum E>
    static const EnumTable& Of() {
        static const EnumTable table(EnumSource(E{}));
        return table;
    }

    const std::vector<Entry>& entries() const { return _entries; }
    std::optional<int64_t> ValueOf(std::string_view name) const;
    bool Contains(int64_t value) const;
    /// The number as text when the value has no name.
    std::string NameOf(int64_t value) const;

private:
    int64_t Evaluate(std::string_view expression) const;

    std::vector<Entry> _entries;
};

template <class E>
    requires std::is_enum_v<E>
constexpr int ToInt(E value) {
    return static_cast<int>(value);
}

template <NamedEnum E>
std::string EnumName(E value) {
    return EnumTable::Of<E>().NameOf(static_cast<int64_t>(value));
}

template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    const std::optional<int64_t> value = EnumTable::Of<E>().ValueOf(name);
    return value ? std::optional(static_cast<E>(*value)) : std::nullopt;
}

/// Empty unless the enum declares that value: the check for numbers from peers and files.
template <NamedEnum E>
std::optional<E> EnumFromInt(int64_t value) {
    return EnumTable::Of<E>().Contains(value) ? std::optional(static_cast<E>(value)) : std::nullopt;
}

template <NamedEnum E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const EnumTable::Entry& entry : EnumTable::Of<E>().entries()) {
        values.push_back(static_cast<E>(entry.value));
    }
    return values;
}

template <FlagsEnum E>
constexpr E operator|(E a, E b) {
    return static_cast<E>(static_cast<int64_t>(a) | static_cast<int64_t>(b));
}

template <FlagsEnum E>
constexpr E operator&(E a, E b) {
    return static_cast<E>(static_cast<int64_t>(a) & static_cast<int64_t>(b));
}

template <FlagsEnum E>
constexpr E operator~(E flags) {
    return static_cast<E>(~static_cast<int64_t>(flags));
}

template <FlagsEnum E>
constexpr E& operator|=(E& a, E b) {
    return a = a | b;
}

template <FlagsEnum E>
constexpr E& operator&=(E& a, E b) {
    return a = a & b;
}

/// True when any bit of `flag` is set.
template <FlagsEnum E>
constexpr bool HasFlag(E flags, E flag) {
    return (flags & flag) != E{};
}

template <FlagsEnum E>
constexpr void SetFlag(E& flags, E flag, bool on) {
    flags = on ? flags | flag : flags & ~flag;
}

}  // namespace zentrox
