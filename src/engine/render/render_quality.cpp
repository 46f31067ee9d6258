/*
 * Keeps one quality level for the whole program. Use copies into the same object, so a reference
 * taken earlier from current() stays valid and shows the new values.
 */
#include "engine/render/render_quality.h"

namespace zentrox {
namespace {

RenderQuality& Current() {
    static RenderQuality quality;
    return quality;
}

}  // namespace

const RenderQuality& RenderQuality::current() { return Current(); }

void RenderQuality::Use(const RenderQuality& quality) { Current() = quality; }

void RenderQuality::ListFields(FieldList& fields) {
    fields.Add("resolutionScale", resolutionScale);
    fields.Add("antiAliasing", antiAliasing);
    fields.Add("shadowMapSize", shadowMapSize);
    fields.Add("softShadows", softShadows);
    fields.Add("lampCount", lampCount);
    fields.Add("bloom", bloom);
}

}  // namespace zentrox
