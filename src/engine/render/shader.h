#pragma once

#include <unordered_map>

#include "engine/assets/asset.h"
#include "engine/render/property_id.h"

namespace zentrox {

class GlProgram;
struct ShaderSource;

/// One file under content/shaders. A variant is compiled for each set of keywords when it is first drawn.
class Shader : public Asset {
public:
    static constexpr std::string_view kSuffix = ".glsl";

    /// Below this level of detail a shader is compiled with `LOW_DETAIL`.
    static constexpr int kFullDetail = 100;

    Shader();
    ~Shader() override;

    bool HasProperty(PropertyId id) const;
    /// What the source gives a property that no material sets.
    Vector4 DefaultOf(PropertyId id) const;

    int maximumDetail() const { return _maximumDetail; }
    void SetMaximumDetail(int level) { _maximumDetail = level; }

    /// `keywords` are separated by spaces. A variant that does not compile is logged once, and is null.
    const GlProgram* Variant(std::string keywords) const;

protected:
    void Read(const std::filesystem::path& file) override;

private:
    const GlProgram* Compile(const std::string& keywords) const;

    std::unique_ptr<ShaderSource> _source;
    int _maximumDetail = kFullDetail;
    mutable std::unordered_map<std::string, std::unique_ptr<GlProgram>> _programs;
    mutable std::unordered_map<std::string, const GlProgram*> _programsAsAsked;
};

}  // namespace zentrox
