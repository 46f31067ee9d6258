#include "engine/core/format.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "input/control_manager.h"
#include "tests/support/menu_fixture.h"
#include "touch/glyphs/button_strings.h"
#include "touch/glyphs/platform_sprite_manager.h"

namespace zentrox {
namespace {

using GlyphsTest = MenuTest;

TEST_F(GlyphsTest, PlaceholdersBecomePicturesOnAPadAndKeyNamesOnTheKeyboard) {
    EXPECT_EQ(ButtonStrings::GetButtonStringRemaped("⑪ or ⑪, ②"),
              R"(<sprite name="2470"> or <sprite name="2470">, <sprite name="2461">)");

    const Ref<Text> text =
        SpawnOnCanvas(R"({"components": {"Text": {}, "PlatformEmojiSetup": {"_emoji": ["."]}}})")->GetComponent<Text>();
    text->SetText(ButtonStrings::GetButtonStringRemaped("①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭"));
    EXPECT_THAT(text->MissingGlyphs(), testing::IsEmpty());

    Press(Key::Up);
    EXPECT_EQ(ButtonStrings::GetButtonStringRemaped("⑪ ⑦ ③"), "[Space] ⑦ [Left Mouse Button]");
    // The camera turns with a key and the middle button alike; the key is named, as the controls page names it.
    EXPECT_EQ(ButtonStrings::GetButtonString(eBUTTONS::RStick), "[3]");
    // Texts that are given the pictures show a key cap in place of the name.
    EXPECT_EQ(ButtonStrings::GetButtonGlyphsRemaped("⑪ ⑦ ⑬"),
              Format("{0} ⑦ {1}", ButtonStrings::GetButtonGlyph(eBUTTONS::FaceDown),
                     ButtonStrings::GetButtonGlyph(eBUTTONS::Back)));
    EXPECT_THAT(ButtonStrings::GetButtonGlyphsRemaped("⑬"), testing::StartsWith("<sprite"));
}

TEST_F(GlyphsTest, AnImageFollowsTheDeviceInUse) {
    const Ref<Image> image = SpawnOnCanvas(R"({"components": {"Image": {},
        "uGuiPlatformImage": {"_image": ["."], "_buttons": ["eFACE_DICIDE"]}}})")
                                 ->GetComponent<Image>();
    const auto shows = [&](std::string name) { return image->sprite() == Assets::Load<Texture>("ui/glyphs/" + name); };

    EXPECT_TRUE(shows("face_down"));
    Press(Key::Up);
    EXPECT_TRUE(shows("key_return"));
    Tap(*image);
    EXPECT_TRUE(shows("tap"));
}

TEST_F(GlyphsTest, EveryButtonWithAPadPictureHasOneForItsDefaultKey) {
    Press(Key::Up);
    for (int id = 0; id <= ToInt(ButtonContainer::eBUTTONS::RT); ++id) {
        const eBUTTONS button = *ButtonContainer::ContainerToButton(ButtonContainer::eBUTTONS{id});
        const Sprite key = PlatformSpriteManager::Instance()->GetButton(button, true, 0);
        EXPECT_TRUE(key && key != PlatformSpriteManager::Instance()->GetButton(button, false, 0))
            << ButtonStrings::GetButtonString(button);
    }
}

// A key without a picture reads well by its name in brackets; a mouse button's long name does not.
TEST_F(GlyphsTest, EveryMouseButtonThatATextNamesIsAPicture) {
    Press(Key::Up);
    int mouseButtons = 0;
    for (int id = 0; id < ToInt(eBUTTONS::Num); ++id) {
        const auto button = static_cast<eBUTTONS>(id);
        if (const std::string name = ButtonStrings::GetButtonString(button); name.find("Mouse") != std::string::npos) {
            ++mouseButtons;
            EXPECT_THAT(ButtonStrings::GetButtonGlyph(button), testing::StartsWith("<sprite")) << name;
        }
    }
    EXPECT_GE(mouseButtons, 2) << "the left and right buttons, which no key stands for";
}

}  // namespace
}  // namespace zentrox
