#pragma once

#include <array>

#include "engine/assets/asset.h"
#include "engine/scene/component.h"

namespace zentrox {

class RawImage;
class RenderTexture;

/// The textures that a screen's previews are drawn into, and the images that show them: one full view, or two halves.
class UIRTViewer : public Component {
public:
    enum eImages { Base, One, Two };

    static constexpr int kHalfViewWidth = 1920;  ///< pixels
    static constexpr int kHalfViewHeight = 540;

    AssetRef<RenderTexture> GetRenderTexture(int index);
    void SetSplitCount(int count);

protected:
    void ListFields(FieldList& fields) override;
    void OnFrame() override;

private:
    std::array<Ref<RawImage>, 3> _images;  ///< this and the textures go by `eImages`
    std::array<AssetRef<RenderTexture>, 3> _renderTextures;
    int splitCount = 1;
};

}  // namespace zentrox
