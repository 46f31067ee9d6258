// The grain that materials sample: a change to how it is made must not change a texel of it.

#include "engine/render/pipeline/noise_picture.h"

#include <gtest/gtest.h>

namespace zentrox {
namespace {

uint64_t Digest(const Picture& picture) {
    uint64_t digest = 14695981039346656037u;
    for (const Pixel& pixel : picture.pixels()) {
        for (const uint8_t channel : {pixel.r, pixel.g, pixel.b, pixel.a}) {
            digest = (digest ^ channel) * 1099511628211u;
        }
    }
    return digest;
}

TEST(NoisePictureTest, EveryTexelStaysAsTheStagesWereLitWith) {
    const Picture noise = MakeNoisePicture();
    ASSERT_EQ(noise.width(), 256);
    ASSERT_EQ(noise.height(), 256);
    EXPECT_EQ(Digest(noise), 17311533073163499694u);
}

}  // namespace
}  // namespace zentrox
