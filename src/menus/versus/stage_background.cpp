/*
 * Swaps stage pictures in an image: the new load is started, the bundle held before is given back,
 * and the picture is cropped once it arrives.
 */
#include "menus/versus/stage_background.h"

#include "battle/stage/stage_dictionary.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"

namespace zentrox {

Routine StageBackground::Load(int stage, Ref<RawImage> image) {
    co_await Until(&Bundles::isInitialized);
    const auto load = StageDictionary::Instance()->GetStageInfo(stage).LoadBackGround();
    // Noted before the wait, since the routine may be stopped there.
    UnloadBg(stage);
    image->SetTexture(co_await load);
    Crop(*image);
}

void StageBackground::UnloadBg(int next) {
    // The note is replaced before the release, so repeating a call with -1 releases nothing twice.
    if (const int held = std::exchange(currentBg, next); held >= 0) {
        StageDictionary::Instance()->GetStageInfo(held).UnloadBackGround();
    }
}

void StageBackground::Crop(RawImage& image) {
    const Vector2 room = image.uiRect().size();
    if (!image.texture() || room.x <= 0 || room.y <= 0) {
        return;
    }
    const float pictureAspect = static_cast<float>(image.texture()->width()) / image.texture()->height();
    const float widening = room.x / room.y / pictureAspect;
    // A 2:1 picture in a 16:9 room gives a widening of 0.89: 0.89 of its width and its full height
    // are shown.
    const Vector2 share{std::min(widening, 1.0f), std::min(1 / widening, 1.0f)};
    image.SetUvRect({(1 - share.x) / 2, (1 - share.y) / 2, share.x, share.y});
}

}  // namespace zentrox
