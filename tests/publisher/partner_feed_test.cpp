/*
 * Serves an advert feed from the loopback server and follows it through the panel: the request,
 * the parsed items, the pictures and the links their buttons open. Tests open the panel through
 * one helper, which returns it once it can be clicked, or null once its close callback has run.
 * The remaining tests cover the interstitial settings carried by the feed and the links a button
 * will open.
 */
#include "engine/core/files.h"
#include "engine/render/picture.h"
#include "engine/scene/scenes.h"
#include "engine/ui/ui_rect.h"
#include "publisher/game_ad_manager.h"
#include "publisher/quenda_ad_adc.h"
#include "publisher/simple_webview.h"
#include "publisher/xplayer_prefs.h"
#include "tests/publisher/loopback_server.h"

namespace zentrox::plexcore {
namespace {

class PartnerFeedTest : public LoopbackTest {
protected:
    void SetUp() override {
        LoopbackTest::SetUp();
        // The feed address is static and each test's server has its own port, so it is set anew
        // for each test.
        QuendaAdAdc::commandLineFeed = server.url();
        const std::filesystem::path file = dataFolder().path() / "picture.png";
        ASSERT_TRUE(Picture(400, 100, {255, 0, 0, 255}).Save(file));
        server.Serve("/picture.png", ReadFile(file).value());
    }

    /// Opens the panel on the feed, and waits until it shows or has closed.
    Ref<SimpleWebview> Open(const std::string& feed, int delayMilliseconds = 0) {
        server.Serve("/ads/", feed, delayMilliseconds);
        // Reset because one test may open several panels in turn, and a leftover true would end
        // the wait below at once.
        closed = false;
        SimpleWebview::ShowWebviewInformation("com.example.bundle", "channel-7", "android", [this] { closed = true; });
        const Ref<SimpleWebview> panel = Scenes::Find<SimpleWebview>();
        // Closing ends the wait too, so a refused feed does not use up the ten seconds. The panel
        // is looked up once, straight after the call, so it must already exist by then.
        EXPECT_TRUE(Await([&] { return closed || (panel && panel->isClickable()); }, 10));
        return closed ? nullptr : panel;
    }

    std::string Item(const std::string& link) const {
        return R"({"Link": ")" + link + R"(", "Image": ")" + server.url() + R"(/picture.png"})";
    }

    bool closed = false;
};

TEST_F(PartnerFeedTest, TheFeedsPicturesShowAsLinksAtTheirOwnShape) {
    const Ref<SimpleWebview> panel =
        Open(R"({"Items": [)" + Item("https://example.com/a") + "," + Item("HTTPS://EXAMPLE.COM/B") + "]};\r\n");
    ASSERT_TRUE(panel) << "a trailing separator and line break are trimmed";
    EXPECT_THAT(server.asked().front(), testing::HasSubstr("b=com.example.bundle&c=channel-7&f=json&p=android&v=2"));
    // The panel can be clickable while pictures are still loading; a button has no link until its
    // picture is set, so the links tell when both are ready.
    ASSERT_TRUE(Await([&] {
        return std::ranges::all_of(panel->buttons(), [](const auto& button) { return button->link().size() > 0; });
    }));
    ASSERT_EQ(panel->buttons().size(), 2U);
    const Ref<GViewButton> first = panel->buttons()[0];
    EXPECT_TRUE(first->object().activeSelf());
    // The served picture is 400 by 100; at a width of 800 it doubles, which gives the height of
    // 200.
    EXPECT_EQ(first->GetComponent<UiRect>()->size(), (Vector2{800, 200})) << "800 wide, in the picture's shape";

    first->OnClick();
    first->OnClick();
    EXPECT_EQ(CountLogged("OpenUrl:https://example.com/a"), 1) << "a second click within half a second is ignored";
    // Waits out the half second, so the next click is judged by its link alone.
    RunSeconds(0.6f);
    panel->buttons()[1]->OnClick();
    EXPECT_EQ(CountLogged("OpenUrl:HTTPS://EXAMPLE.COM/B"), 1) << "the scheme in capitals, opened as written";

    EXPECT_FALSE(closed);
    panel->OnCloseButton_Clicked();
    EXPECT_TRUE(closed);
}

TEST_F(PartnerFeedTest, ASlowBrokenOrEmptyFeedClosesThePanelAtOnce) {
    struct Case {
        std::string feed;
        int delay;
    };
    // The first feed is valid and would show if the panel waited for it, so only its three-second
    // delay can close the panel. The others arrive at once, but are no JSON, broken JSON or an
    // empty list.
    for (const Case& feed : {Case{R"({"Items": [)" + Item("https://example.com/a") + "]}", 3000},
                             Case{"<html>busy</html>", 0}, Case{R"({"Items": [}")", 0}, Case{R"({"Items": []})", 0}}) {
        EXPECT_FALSE(Open(feed.feed, feed.delay)) << feed.feed;
        EXPECT_TRUE(closed) << feed.feed;
        // Gives the closed panel time to leave the scene; otherwise the next case could find this
        // one by its type.
        RunFrames(2);
        EXPECT_FALSE(Scenes::Find<SimpleWebview>()) << feed.feed;
    }
}

TEST_F(PartnerFeedTest, WithoutAFeedThePanelStaysHidden) {
    QuendaAdAdc::commandLineFeed.clear();
    EXPECT_FALSE(SimpleWebview::hasFeed());
    SimpleWebview::ShowWebviewInformation("b", "c", "android", [this] { closed = true; });
    // The callback has run before the call returns, with no frame in between.
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Scenes::Find<SimpleWebview>());
    EXPECT_TRUE(server.asked().empty());
}

TEST_F(PartnerFeedTest, TheFeedSetsTheInterstitialsIntervalButOnlyARateAboveNothing) {
    // The feed carries numbers as strings. The rate "0" is passed over while the interval 90 is
    // stored; in the second call the rate 3 is taken and "x" leaves the 90 in place.
    GameAdManager::ApplyAdConfig(QuendaAdMsgParser::ParseJson(R"({"cfg_show_rate": "0", "inst_interval": "90"})"), "b",
                                 "c");
    EXPECT_EQ(GameAdManager::InstCounter(), 5);
    EXPECT_EQ(XPlayerPrefs::GetInt(std::string(GameAdManager::kIntervalKey)), 90);
    GameAdManager::ApplyAdConfig(QuendaAdMsgParser::ParseJson(R"({"cfg_show_rate": "3", "inst_interval": "x"})"), "b",
                                 "c");
    EXPECT_EQ(GameAdManager::InstCounter(), 3);
    EXPECT_EQ(GameAdManager::instInterval(), 90) << "an unreadable interval counts as none";
}

class PictureButtonTest : public EngineTest {};

TEST_F(PictureButtonTest, APictureWithoutWidthIsNotShownAndLinksOfOtherSchemesAreNotOpened) {
    const Ref<GViewButton> button =
        Spawn(R"({"components": {"RawImage": {}, "GViewButton": {}}})")->GetComponent<GViewButton>();
    // A width of 0 gives no ratio to scale the height by, so the button refuses the picture and
    // its link stays empty.
    button->SetWebData(Picture(0, 40), "https://example.com");
    EXPECT_EQ(button->link(), "");
    // The scheme is compared without regard to letter case, and one that is not on the list is
    // refused.
    for (const auto& [link, opens] : {std::pair{"market://details?id=x", true}, std::pair{"Weixin://x", true},
                                      std::pair{"javascript:alert(1)", false}, std::pair{"file:///etc", false}}) {
        EXPECT_EQ(GViewButton::IsOpenableLink(link), opens) << link;
    }
}

}  // namespace
}  // namespace zentrox::plexcore
