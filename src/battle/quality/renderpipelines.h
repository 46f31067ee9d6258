#pragma once

#include "engine/render/render_quality.h"
#include "framework/singletons/singleton_scriptable_object.h"

namespace zentrox {

/// The levels of the quality setting.
// TODO(battle): the levels' names.
class Renderpipelines : public Velquor::SingletonScriptableObject<Renderpipelines> {
public:
    static Renderpipelines* Instance() { return Load("Renderpipelines"); }

    /// The index wraps around.
    void Apply(int index) const {
        const int count = static_cast<int>(_pipelines.size());
        RenderQuality::Use(*_pipelines.at((index % count + count) % count));
    }

protected:
    void ListFields(FieldList& fields) override { fields.Add("_pipelines", _pipelines); }

private:
    std::vector<AssetRef<RenderQuality>> _pipelines;
};

}  // namespace zentrox
