/*
 * Shrinks the texture to one cell of its grid and then, in a routine without end, moves the offset
 * from cell to cell.
 */
#include "engine/render/renderer.h"

namespace zentrox {

/// Plays a texture that is a grid of frames, on the material that its renderer shares.
class AnimateTiledTexture : public Component {
protected:
    void ListFields(FieldList& fields) override {
        fields.Add("columns", columns);
        fields.Add("rows", rows);
        fields.Add("framesPerSecond", framesPerSecond);
    }

    Routine OnStartRoutine() override {
        const AssetRef<Material> material = GetComponent<Renderer>()->sharedMaterial();
        const Vector2 frameSize{1.0f / columns, 1.0f / rows};
        material->SetTextureScale(frameSize);
        for (int index = 1;; ++index) {
            // In a 2 by 2 grid the index runs 1, 2, 3, 0. Index 3 gives remainder 1 and quotient
            // 1, so the offset is (0.5, 0.5). Both counts must be above zero.
            index %= columns * rows;
            const std::div_t place = std::div(index, columns);
            material->SetTextureOffset({frameSize.x * place.rem, frameSize.y * place.quot});
            co_await Seconds(1 / framesPerSecond);
        }
    }

private:
    int columns = 2;
    int rows = 2;
    float framesPerSecond = 10;
};

REGISTER_COMPONENT(AnimateTiledTexture);

}  // namespace zentrox
