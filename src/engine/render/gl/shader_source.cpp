/*
 * Turns an authored shader into text the driver accepts, and collects the properties that
 * materials can set. `Parse` runs the text through `Parser` line by line, expanding includes in
 * place and moving default values into `properties`. Afterwards `StageText` puts a header for one
 * stage and set of keywords in front, while the parsed text itself stays unchanged.
 */
#include "engine/render/gl/shader_source.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace zentrox {
namespace {

class Parser {
public:
    explicit Parser(const ShaderSource::Reader& read) : _read(read) {}

    void Append(const std::string& text) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("#include \"")) {
                Include(line.substr(line.find('"') + 1, line.rfind('"') - line.find('"') - 1));
            } else {
                source.text += (line.starts_with("uniform ") ? TakeProperty(line) : line) + '\n';
            }
        }
    }

    ShaderSource source;

private:
    void Include(const std::string& path) {
        // The path is noted before the file is read, so a file included twice appears once, and
        // files that include each other still come to an end.
        if (_included.insert(path).second) {
            Append(_read(path));
        }
    }

    /// Returns the declaration without its default value.
    std::string TakeProperty(const std::string& line) {
        // For `uniform float _Gloss = 0.4;` this records `_Gloss` with 0.4 and returns `uniform
        // float _Gloss ;`, as GLSL ES allows no default on a uniform. Anything after the semicolon
        // is dropped.
        const std::string statement = line.substr(0, line.find(';'));
        const size_t nameStart = statement.find(" _");
        if (nameStart == std::string::npos) {
            return line;
        }
        const size_t nameEnd = statement.find_first_of(" [=", nameStart + 1);
        const size_t equals = statement.find('=');

        ShaderSource::Property property{statement.substr(nameStart + 1, nameEnd - nameStart - 1)};
        property.isColor = statement.starts_with("uniform color ");
        if (equals != std::string::npos) {
            property.fallback = ReadValue(statement.substr(equals + 1));
        }
        source.properties.push_back(property);
        return statement.substr(0, equals) + ';';
    }

    static glm::vec4 ReadValue(std::string expression) {
        // Without a bracket `find` gives `npos`, and `npos + 1` wraps to 0, so nothing is erased.
        expression.erase(0, expression.find('(') + 1);
        std::ranges::replace(expression, ',', ' ');
        std::istringstream numbers(expression);

        std::vector<float> values;
        for (float value = 0; numbers >> value;) {
            values.push_back(value);
        }
        // A lone number fills the vector, so `0.4` gives 0.4 four times, while `vec2(1, 2)` gives
        // (1, 2, 0, 0).
        values.resize(4, values.size() == 1 ? values[0] : 0.0f);
        return {values[0], values[1], values[2], values[3]};
    }

    const ShaderSource::Reader& _read;
    std::set<std::string> _included;
};

}  // namespace

ShaderSource ShaderSource::Parse(const std::string& text, const Reader& read) {
    Parser parser(read);
    parser.Append(text);
    return std::move(parser.source);
}

std::string ShaderSource::StageText(Stage stage, const std::string& keywords) const {
    // `#version` has to be the first line. `varying` becomes `out` or `in` by stage, so one
    // declaration serves both.
    std::string header = "#version 300 es\nprecision highp float;\nprecision highp int;\n#define color vec4\n";
    header +=
        stage == Stage::Vertex ? "#define VERTEX\n#define varying out\n" : "#define FRAGMENT\n#define varying in\n";

    std::istringstream words(keywords);
    for (std::string keyword; words >> keyword;) {
        header += "#define " + keyword + '\n';
    }
    // Makes the driver's messages count lines from the start of `text`, in which includes are
    // already expanded.
    return header + "#line 1\n" + text;
}

std::string ShaderSource::RelevantKeywords(const std::string& keywords) const {
    std::string relevant;
    std::istringstream words(keywords);
    for (std::string keyword; words >> keyword;) {
        // Matches parts of words too: `FOG` is kept if the text only has `FOG_HEIGHT`. That can
        // cost a spare variant, but never loses a needed one.
        if (text.find(keyword) != std::string::npos) {
            relevant += keyword + ' ';
        }
    }
    return relevant;
}

const ShaderSource::Property* ShaderSource::Find(PropertyId id) const {
    const auto found = std::ranges::find(properties, id, &Property::id);
    return found == properties.end() ? nullptr : &*found;
}

}  // namespace zentrox
