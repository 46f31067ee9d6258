/*
 * Parses a shader with its includes and compiles its variants on demand. One cache goes by the
 * keywords as asked, the other by those that matter to the source, so requests that differ only in
 * irrelevant words share a program.
 */
#include "engine/render/shader.h"

#include "engine/core/log.h"
#include "engine/render/gl/gl_program.h"

namespace zentrox {

Shader::Shader() = default;

Shader::~Shader() = default;

void Shader::Read(const std::filesystem::path& file) {
    const auto readInclude = [](const std::string& path) {
        return Assets::ReadBytes(Assets::folder() / "shaders" / path);
    };
    _source = std::make_unique<ShaderSource>(ShaderSource::Parse(Assets::ReadBytes(file), readInclude));
}

bool Shader::HasProperty(PropertyId id) const { return _source->Find(id) != nullptr; }

Vector4 Shader::DefaultOf(PropertyId id) const {
    const ShaderSource::Property* property = _source->Find(id);
    return property ? std::bit_cast<Vector4>(property->fallback) : Vector4{};
}

const GlProgram* Shader::Variant(std::string keywords) const {
    if (_maximumDetail < kFullDetail) {
        // Becomes part of the cache key, so a change of the maximum detail picks another entry
        // instead of a stale one.
        keywords += " LOW_DETAIL";
    }
    const auto [entry, isNew] = _programsAsAsked.try_emplace(keywords);
    if (isNew) {
        entry->second = Compile(_source->RelevantKeywords(keywords));
    }
    return entry->second;
}

const GlProgram* Shader::Compile(const std::string& keywords) const {
    const auto [entry, isNew] = _programs.try_emplace(keywords);
    // A failed compile leaves the entry null, so later requests find it and neither compile nor
    // log again.
    if (isNew) {
        try {
            entry->second = std::make_unique<GlProgram>(*_source, keywords);
        } catch (const std::runtime_error& error) {
            Log::Error("The shader {0} does not compile with [{1}]: {2}", id(), keywords, error.what());
        }
    }
    return entry->second.get();
}

}  // namespace zentrox
