#pragma once

#include "engine/assets/asset.h"

namespace zentrox {

NAMED_ENUM(AntiAliasing, uint8_t, None, Edges, Multisample);

/// One level of the graphics settings. The levels are the assets under content/quality.
class RenderQuality : public DataAsset {
public:
    static const RenderQuality& current();
    static void Use(const RenderQuality& quality);

    /// Of the 3D picture; the UI is always drawn at the screen's size.
    float resolutionScale = 1;
    AntiAliasing antiAliasing = AntiAliasing::Edges;
    int shadowMapSize = 2048;  ///< 0 for no shadows
    bool softShadows = false;
    int lampCount = 4;
    bool bloom = true;

protected:
    void ListFields(FieldList& fields) override;
};

}  // namespace zentrox
