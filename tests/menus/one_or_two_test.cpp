/*
 * Opens the page that asks how many play at this device and compares the network mode, where one
 * choice stands alone, with the local mode, where there are two.
 */
#include "engine/ui/image.h"
#include "engine/ui/ui_inspection.h"
#include "menus/versus/ui_one_or_two.h"
#include "net/network_manager.h"
#include "tests/menus/versus_fixture.h"

namespace zentrox {
namespace {

/// How many play at this device in an online room.
class OneOrTwoTest : public VersusTest {
protected:
    // The mode is static and is set before the page is switched on, so the page can arrange its
    // choices for it as it comes up.
    UIOneOrTwo& Open(UIVersusSettings::eMode mode) {
        OpenScene("selector_vs");
        UIVersusSettings::Mode = mode;
        const Ref<UIOneOrTwo> page = Find<UIOneOrTwo>();
        page->object().SetActive(true);
        RunSeconds(kTransitionSeconds);
        return *page;
    }

    static std::string FirstPicture(const UIOneOrTwo& page) {
        const Ref<Image> icon = page.transform().Find("Choices/One/Body/Icon")->object().GetComponent<Image>();
        return icon->sprite() ? icon->sprite()->id() : "none";
    }
};

TEST_F(OneOrTwoTest, OverTheInternetADeviceBringsOnePlayerAndTheCountStays) {
    UIOneOrTwo& page = Open(UIVersusSettings::eMode::Network);
    EXPECT_TRUE(IsTextVisible("Battle"));
    EXPECT_FALSE(page.transform().Find("Choices/Two")->object().activeSelf());
    EXPECT_EQ(FirstPicture(page), "ui/art/claw");

    // Starting from 2 makes the check mean something: a choice that reset the count to one player
    // would leave 1 here.
    NetworkManager::Instance()->SetLocalPlayerCount(2);
    page.One();
    EXPECT_EQ(NetworkManager::Instance()->LocalPlayerCount(), 2) << "the first choice keeps the count";
}

TEST_F(OneOrTwoTest, ElsewhereBothChoicesStandAndTheFirstIsOneOfTwo) {
    UIOneOrTwo& page = Open(UIVersusSettings::eMode::Local);
    EXPECT_TRUE(page.transform().Find("Choices/Two")->object().activeSelf());
    EXPECT_EQ(FirstPicture(page), "ui/art/one_player");
    EXPECT_FALSE(IsTextVisible("Battle"));
}

}  // namespace
}  // namespace zentrox
