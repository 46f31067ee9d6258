/*
 * Text helpers in which Trim and Split return views into the caller's text, valid only while that
 * text lives, and the others return values of their own.
 */
#include "engine/core/text.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>
#include <memory>

namespace zentrox {
namespace {

template <class Number>
std::optional<Number> Parse(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, value);
    // The pointer test rejects leftovers, so "12x" gives nothing although 12 was read. Empty text
    // and numbers out of range fail through `ec`.
    return result.ec == std::errc{} && result.ptr == end ? std::optional(value) : std::nullopt;
}

}  // namespace

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (size_t end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    // The rest is pushed even when empty: "a,,b," gives "a", "", "b" and "", and empty text gives
    // one empty piece.
    pieces.push_back(text);
    return pieces;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    if (from.empty()) {
        return text;
    }
    // The search resumes after the inserted text, so replacing "a" with "aa" ends.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::optional<int64_t> ParseInt(std::string_view text) { return Parse<int64_t>(text); }
std::optional<float> ParseFloat(std::string_view text) { return Parse<float>(text); }

std::string TypeName(const std::type_info& type) {
    // The demangler allocates with malloc, hence free; on failure it returns null and the raw name
    // is used.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    return ReplaceAll(ReplaceAll(name ? name.get() : type.name(), "zentrox::", ""), "(anonymous namespace)::", "");
}

}  // namespace zentrox
