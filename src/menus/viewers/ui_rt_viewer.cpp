/*
 * Creates the preview textures on first request, one per slot, and hands each to the image of that
 * slot. The split count decides both which images are active and which slot an index means, so it
 * must be set before a texture is asked for.
 */
#include "menus/viewers/ui_rt_viewer.h"

#include "engine/platform/screen.h"
#include "engine/render/render_texture.h"
#include "engine/ui/image.h"

namespace zentrox {

REGISTER_COMPONENT(UIRTViewer);

void UIRTViewer::ListFields(FieldList& fields) { fields.Add("_images", _images); }

AssetRef<RenderTexture> UIRTViewer::GetRenderTexture(int index) {
    // Unsplit, index 0 means slot 0, the one of screen size. Split in two, indices 0 and 1 mean
    // slots 1 and 2; index 2 would be slot 3, on which `at` throws.
    const int slot = splitCount > 1 || index > 0 ? index + 1 : Base;
    AssetRef<RenderTexture>& texture = _renderTextures.at(slot);
    if (!texture) {
        texture = slot == Base ? std::make_shared<RenderTexture>(Screen::width(), Screen::height())
                               : std::make_shared<RenderTexture>(kHalfViewWidth, kHalfViewHeight);
        _images[slot]->SetTexture(texture);
        _images[slot]->SetEnabled(true);
    }
    return texture;
}

void UIRTViewer::SetSplitCount(int count) {
    splitCount = count;
    _images[Base]->object().SetActive(count < 2);
    _images[One]->object().SetActive(count >= 2);
    _images[Two]->object().SetActive(count >= 2);
}

void UIRTViewer::OnFrame() {
    for (const Ref<RawImage>& image : _images) {
        UiRect& rect = image->uiRect();
        rect.SetWidth(rect.height() * kHalfViewWidth / kHalfViewHeight);
    }
}

}  // namespace zentrox
