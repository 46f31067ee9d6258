/*
 * Turns YAML text into a tree of SourceNode while keeping `${...}` expressions as they were
 * written. Each one-line expression is first swapped for a short numbered mark, yaml-cpp loads the
 * masked text, and a recursive walk copies its nodes and puts the expressions back into keys and
 * text scalars. The marks index a list held by the parser, so masking has to finish before the
 * walk starts.
 */
#include "bake/yaml/source_tree.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include "bake/yaml/expression.h"

namespace zentrox::bake {
namespace {

constexpr std::string_view kMaskMark = "$~";

class Parser {
public:
    explicit Parser(const std::string& fileName) : _fileName(fileName) {}

    SourceNode Parse(const std::string& text) {
        try {
            return Convert(YAML::Load(MaskExpressions(text)));
        } catch (const YAML::Exception& error) {
            throw BakeError(fmt::format("{}:{}: {}", _fileName, error.mark.line + 1, error.msg));
        }
    }

private:
    /// Swaps each one-line expression for a numbered mark, since its commas, colons and braces would confuse YAML.
    std::string MaskExpressions(std::string_view text) {
        // `size: [${max(a, b)}, 2]` reaches YAML as `size: [$~0~, 2]`. No line break is added or
        // removed, so the line numbers in errors still fit the file.
        std::string masked;
        size_t done = 0;
        for (size_t start = text.find("${"); start != text.npos; start = text.find("${", std::max(done, start + 2))) {
            const std::string_view line = text.substr(start, text.find('\n', start) - start);
            const size_t length = ExpressionLength(line);
            // An expression with a backslash stays in place, so that YAML decodes its escapes when
            // it stands in double quotes.
            if (length == 0 || line.substr(0, length).find('\\') != line.npos) {
                continue;
            }
            masked += fmt::format("{}{}{}~", text.substr(done, start - done), kMaskMark, _expressions.size());
            _expressions.emplace_back(line.substr(0, length));
            done = start + length;
        }
        return masked.append(text.substr(done));
    }

    std::string Unmask(std::string text) const {
        for (size_t start = text.find(kMaskMark); start != text.npos; start = text.find(kMaskMark, start + 1)) {
            // Starting out of range makes a mark without a readable number fail the test below and
            // stay as it is.
            size_t index = _expressions.size();
            const char* end = std::from_chars(&text[start + kMaskMark.size()], text.data() + text.size(), index).ptr;
            if (index < _expressions.size() && *end == '~') {
                text.replace(start, end + 1 - &text[start], _expressions[index]);
            }
        }
        return text;
    }

    Value ConvertScalar(const YAML::Node& node) const {
        const std::string& text = node.Scalar();
        // yaml-cpp tags a plain scalar `?`, so quoted or explicitly tagged ones stay text.
        const bool isQuoted = node.Tag() != "?";
        // The character set keeps `inf` and `nan`, which from_chars would accept, as text. Lacking
        // `$`, it also sends marked text to Unmask.
        if (isQuoted || text.empty() || text.find_first_not_of("0123456789+-.eE") != text.npos) {
            return !isQuoted && (text == "true" || text == "false") ? Value(text == "true") : Value(Unmask(text));
        }

        // from_chars rejects a leading plus.
        const char* first = text.data() + (text[0] == '+' ? 1 : 0);
        const char* last = text.data() + text.size();
        // The whole text must be used up: `1e3` stops at the `e` here and becomes the real 1000
        // below, as does a whole number too large for int64_t, while `1.2.3` remains text.
        if (int64_t whole = 0; std::from_chars(first, last, whole) == std::from_chars_result{last, {}}) {
            return whole;
        }
        if (double real = 0; std::from_chars(first, last, real) == std::from_chars_result{last, {}}) {
            return real;
        }
        return text;
    }

    SourceNode Convert(const YAML::Node& node) const {
        SourceNode result;
        result.line = node.Mark().line + 1;
        if (node.IsScalar()) {
            result.scalar = ConvertScalar(node);
        } else if (node.IsSequence()) {
            result.type = SourceNode::Type::List;
            for (const YAML::Node& item : node) {
                result.children.push_back(Convert(item));
            }
        } else if (node.IsMap()) {
            result.type = SourceNode::Type::Map;
            for (const auto& entry : node) {
                AddEntry(result, entry.first, entry.second);
            }
        }
        return result;
    }

    void AddEntry(SourceNode& map, const YAML::Node& key, const YAML::Node& value) const {
        SourceNode child = Convert(value);
        child.key = key.IsNull() ? "null" : Unmask(key.as<std::string>());
        // The key's line replaces the value's, since a nested block starts further down.
        child.line = key.Mark().line + 1;
        // Keys with a `$` may repeat, because their text is not final before expansion.
        if (child.key.find('$') == std::string::npos && map.Find(child.key)) {
            throw BakeError(fmt::format("{}:{}: the key '{}' is written twice", _fileName, child.line, child.key));
        }
        map.children.push_back(std::move(child));
    }

    const std::string& _fileName;
    std::vector<std::string> _expressions;
};

}  // namespace

// The pointer leads into `children` and is invalid once that vector grows.
const SourceNode* SourceNode::Find(std::string_view name) const {
    const auto found = std::ranges::find(children, name, &SourceNode::key);
    return found == children.end() ? nullptr : &*found;
}

SourceNode ParseSource(const std::string& text, const std::string& fileName) { return Parser(fileName).Parse(text); }

}  // namespace zentrox::bake
