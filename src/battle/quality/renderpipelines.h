#pragma once

#include <array>

#include "engine/render/render_quality.h"
#include "framework/settings/configure.h"
#include "framework/singletons/singleton_scriptable_object.h"

namespace zentrox {

/// The levels of the quality setting.
class Renderpipelines : public Velquor::SingletonScriptableObject<Renderpipelines> {
public:
    static constexpr std::array<std::string_view, Configure::kQualityLevelCount> qualityKeys{
        "QUALITY_GOOD", "QUALITY_BEAUTIFUL", "QUALITY_SIMPLE"};

    static Renderpipelines* Instance() { return Load("Renderpipelines"); }

    /// The index wraps around.
    void Apply(int index) const;
    /// The level's name in the current language. The index is wrapped in place.
    static std::string GetQualityString(int& index);

protected:
    void ListFields(FieldList& fields) override { fields.Add("_pipelines", _pipelines); }

private:
    std::vector<AssetRef<RenderQuality>> _pipelines;
};

}  // namespace zentrox
