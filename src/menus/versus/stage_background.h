#pragma once

#include "engine/core/ref.h"
#include "engine/scene/routine.h"

namespace zentrox {

class RawImage;

/// Loads stages' large pictures into an image, and holds only the bundle of the latest.
class StageBackground {
public:
    Routine Load(int stage, Ref<RawImage> image);
    /// Gives the held bundle back, and notes the stage whose bundle is held now; -1 for none.
    void UnloadBg(int next);

    /// Shows as much of the picture's middle as covers the image without stretching.
    static void Crop(RawImage& image);

private:
    int currentBg = -1;
};

}  // namespace zentrox
