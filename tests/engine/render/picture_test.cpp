// Pictures that come from elsewhere are read only as large as their header allows.

#include "engine/render/picture.h"

#include "engine/core/files.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

TEST(PictureTest, DataWhoseHeaderAsksForTooManyPixelsOrThatIsNoPictureIsNotDecoded) {
    const TemporaryFolder folder;
    // The two formats store their sizes in opposite orders, PNG with the width first and JPEG with
    // the height first, so unequal sides reveal a mix-up.
    for (const char* name : {"wide.png", "wide.jpg"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = folder.path() / name;
        ASSERT_TRUE(Picture(30, 10, {10, 200, 30, 255}).Save(file));
        const std::string data = ReadFile(file).value();
        const std::span bytes(reinterpret_cast<const uint8_t*>(data.data()), data.size());

        // The limit counts pixels and is inclusive: 30 * 10 = 300 is just allowed.
        const std::optional<Picture> read = Picture::Decode(bytes, 300);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->width(), 30);
        EXPECT_EQ(read->height(), 10) << "the height and width are read in their places";
        EXPECT_FALSE(Picture::Decode(bytes, 299)) << "one pixel over the most";
        // Half of the data must give no picture at all, not one that is partly filled.
        EXPECT_FALSE(Picture::Decode(bytes.first(bytes.size() / 2), 300)) << "cut short";
    }
    const std::string text = "<html>not a picture</html>";
    EXPECT_FALSE(Picture::Decode(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
}

}  // namespace
}  // namespace zentrox
