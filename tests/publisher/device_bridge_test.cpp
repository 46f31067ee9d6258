/*
 * Checks the publisher layer as it behaves on a desktop, where no phone answers its calls. What
 * would go to a device ends up in files in the data folder or in the log, and the tests compare
 * that output exactly. The scene components are spawned from JSON and need a frame to run before
 * their effect can be seen. PublisherSettings::Get() hands out a shared object, so a value set
 * there is what components read afterwards.
 */
#include "engine/core/files.h"
#include "engine/platform/application.h"
#include "publisher/edition_switches.h"
#include "publisher/framework_utils.h"
#include "publisher/plexcore_native_share.h"
#include "publisher/plexcore_tracker_mgr.h"
#include "publisher/plx_core_utils.h"
#include "publisher/publisher_settings.h"
#include "tests/support/engine_fixture.h"

namespace zentrox::plexcore {
namespace {

class DeviceBridgeTest : public EngineTest {};

TEST_F(DeviceBridgeTest, TheShareSheetOfTheDesktopWritesWhatWouldBeShared) {
    EXPECT_EQ(PlxCoreUtils::ShareText("Zentrox", "Flip them all!", "https://example.com"),
              "【Zentrox】\nFlip them all! https://example.com");
    // An empty title drops the whole first line, brackets and line break included.
    EXPECT_EQ(PlxCoreUtils::ShareText("", "Flip them all!", "https://example.com"),
              "Flip them all! https://example.com");

    PlexcoreNativeShare::Share("", "Flip them all!", "https://example.com", "datas/screencapture.jpg");
    // The file holds the shared text and then the picture's path, each ending in a line break.
    EXPECT_EQ(ReadFile(Application::dataFolder() / PlxCoreUtils::kSharedFile),
              "Flip them all! https://example.com\ndatas/screencapture.jpg\n");
}

TEST_F(DeviceBridgeTest, WithoutTheDeviceTheBridgeAnswersItsSafeDefaults) {
    const PlxCoreUtils::GameConf conf = PlxCoreUtils::GetGameConf();
    EXPECT_TRUE(conf.ShowQuendaAd);
    EXPECT_FALSE(conf.ShowExternalLinks);
    EXPECT_EQ(PlxCoreUtils::GetDeviceCRC(), "unknown");
    EXPECT_EQ(PlxCoreUtils::ReadTextFileFromAssets("TDConf.json"), "");
    EXPECT_FALSE(PlxCoreUtils::JoinQQGroup());
    // Unlike the calls above, this one has no default to fall back on and throws.
    EXPECT_ANY_THROW(PlxCoreUtils::IsAppOnDevice("com.example.other")) << "its errors reach the caller";
}

TEST_F(DeviceBridgeTest, TheLayersRoutinesForTextsAndJsonAreTheStandardOnes) {
    EXPECT_EQ(PlxCoreUtils::GetMD5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(PlxCoreUtils::GetMD5Hash("vosk"), FrameworkUtils::Md5Hex("vosk"));
    // The customary check value of CRC-32 for these nine digits; a variant with another polynomial
    // or bit order would give a different number.
    EXPECT_EQ(FrameworkUtils::Crc32("123456789"), 0xCBF43926u);
    using namespace std::string_literals;
    // Lengths 0 to 3 cover each case of Base64 padding: one byte over needs two signs, two bytes
    // need one, three need none. The s suffix keeps the length of the last text, which would
    // otherwise end at its zero byte after "claws".
    for (const std::string& text : {""s, "a"s, "ab"s, "abc"s, "claws\0and shells"s}) {
        EXPECT_EQ(FrameworkUtils::DecodeBase64(FrameworkUtils::EncodeBase64(text)), text);
    }
    EXPECT_EQ(FrameworkUtils::DecodeBase64("not base64!"), std::nullopt);
    // The three leading bytes are the UTF-8 byte order mark, which the parser has to skip.
    EXPECT_EQ(FrameworkUtils::JsonDeserialize("\xEF\xBB\xBF{\"a\": 1}")["a"].AsInt(), 1);
    EXPECT_EQ(FrameworkUtils::JsonDeserializeWithBase64(FrameworkUtils::EncodeBase64("{\"a\": 2}"))->Find("a")->AsInt(),
              2);
    // Three characters without padding are no full group of four, so the text is refused and not
    // completed.
    EXPECT_EQ(FrameworkUtils::JsonDeserializeWithBase64("e30"), std::nullopt);
}

TEST_F(DeviceBridgeTest, OneTrackerOfAClassAndTheDefaultChannelOffThePhone) {
    AddonBroadcast broadcast;
    EXPECT_EQ(broadcast.GetChannelID(), PublisherSettings::Get().defaultChannelId);
    broadcast.RegisterAddon<PlexcoreTrackerTD>();
    // Registering the same class again adds nothing, so the events below are written once each.
    broadcast.RegisterAddon<PlexcoreTrackerTD>();
    EXPECT_EQ(broadcast.addonCount(), 1U);
    broadcast.Init();
    EXPECT_EQ(broadcast.GetChannelID(), PublisherSettings::Get().defaultChannelId);

    broadcast.OnRecordAdEvent(ADAnalyticsType::INST, false);
    broadcast.OnRecordAdEvent(ADAnalyticsType::BANNER, true);
    // No label belongs to the value 9, so this call leaves no line: three calls, two lines. The
    // label also forms the parameter's key, as "inst" does in "ad_inst_show_success", and success
    // is written as 0 or 1.
    broadcast.OnRecordAdEvent(static_cast<ADAnalyticsType>(9), true);
    EXPECT_EQ(ReadFile(Application::dataFolder() / PlexcoreTrackerTD::kOutboxFile),
              "{\"event\":\"adevent\",\"label\":\"inst\",\"parameters\":{\"ad_inst_show_success\":0}}\n"
              "{\"event\":\"adevent\",\"label\":\"banner\",\"parameters\":{\"ad_banner_show_success\":1}}\n");
}

TEST_F(DeviceBridgeTest, TheConsoleEditionsObjectIsAlwaysHidden) {
    // Normal starts inactive, so finding it active after one frame shows that the switch turns it
    // on as well as hiding the console's object.
    const Ref<SceneObject> scene = Spawn(R"({
        "components": {"BriskoSwitch": {"_normalObject": "Normal", "_briskoObject": "Console"}},
        "children": {"Normal": {"active": false}, "Console": {}}
    })");
    RunFrames(1);
    EXPECT_TRUE(scene->transform().Find("Normal")->object().activeSelf());
    EXPECT_FALSE(scene->transform().Find("Console")->object().activeSelf());
}

TEST_F(DeviceBridgeTest, TheAgreementLinksOpenThePartnersPagesAndHideWhereTheBuildNamesNone) {
    const Ref<SceneObject> links = Spawn(R"({"components": {"ShowAgreement": {}}})");
    RunFrames(1);
    EXPECT_FALSE(links->activeSelf()) << "links that lead nowhere are not shown";

    PublisherSettings::Get().legalPagesUrl = "https://legal.example.org";
    // The component hid its own object in the first frame, so it has to be activated again to run
    // with the address now set.
    links->SetActive(true);
    RunFrames(1);
    ASSERT_TRUE(links->activeSelf());
    links->GetComponent<ShowAgreement>()->ClickAgressment();
    links->GetComponent<ShowAgreement>()->ClickPP();
    // Opening a page leaves a line in the log, so counting it shows that each click opened its own
    // page exactly once.
    EXPECT_EQ(CountLogged("OpenUrl:https://legal.example.org/kr/agreement.html"), 1);
    EXPECT_EQ(CountLogged("OpenUrl:https://legal.example.org/kr/privacypolicy.html"), 1);
}

}  // namespace
}  // namespace zentrox::plexcore
