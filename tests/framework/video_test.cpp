/*
 * Plays short encoded clips through the streaming component and compares the pictures by
 * brightness, then checks that a playing movie silences the menu cursor. Show points the assets at
 * the test's own data folder, and the fixture's destructor puts the former folder back.
 */
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/video/video_player.h"
#include "framework/video/movie_play.h"
#include "framework/video/video_play_from_streaming.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/video_clip.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {
namespace {

constexpr int kSide = kVideoSide;

class VideoTest : public EngineTest {
protected:
    Ref<SceneObject> Show(std::string_view bytes) {
        // The clip must be in place before the object that names it is spawned.
        dataFolder().Write("streaming/clip.ogv", bytes);
        Assets::SetFolder(dataFolder().path());
        return Spawn(R"({"components": {"AudioSource": {}, "VideoPlayer": {},
                                        "VideoPlayFromStreaming": {"filePath": "clip.ogv"}}})");
    }

    ~VideoTest() override { Assets::SetFolder(_assetFolder); }

private:
    // Noted when the fixture is built, before Show can change the folder.
    std::filesystem::path _assetFolder = Assets::folder();
};

TEST_F(VideoTest, PicturesComeUprightOnTimeAndLoop) {
    const Ref<SceneObject> video = Show(EncodeVideo({235, 126, 60}));
    RunFrames(4);
    ASSERT_TRUE(video->GetComponent<VideoPlayFromStreaming>()->isPlaying());

    // Video luma runs from 16 to 235, so 126 becomes (126 - 16) * 255 / 219, about 128, and 60
    // becomes about 51. The last two values are the first two again, after the loop.
    for (const int brightness : {255, 128, 51, 255, 128}) {
        const Picture picture = video->GetComponent<VideoPlayer>()->texture()->ToPicture();
        EXPECT_NEAR(picture.at(8, 4).g, brightness, 4);
        // Only the upper part of the picture is bright, so one that is upside down fails here.
        EXPECT_NEAR(picture.at(8, kSide - 4).g, 0, 4);
        RunSeconds(0.1f);
    }
}

TEST_F(VideoTest, AFileThatIsNoVideoNeverPlays) {
    // The first 100 bytes of a real clip: it begins like a video but breaks off.
    const Ref<SceneObject> video = Show(EncodeVideo({235}).substr(0, 100));
    RunSeconds(1);
    EXPECT_FALSE(video->GetComponent<VideoPlayFromStreaming>()->isPlaying());
    EXPECT_GT(CountLogged("cannot be read"), 0);
}

using MovieTest = MenuTest;

TEST_F(MovieTest, TheMovieImageStartsHiddenAndAPlayingMovieStopsTheMenuCursor) {
    const Ref<SceneObject> movie = Spawn(R"({"components": {"RawImage": {}, "MoviePlay": {"_image": "."}}})");
    EXPECT_FALSE(movie->GetComponent<RawImage>()->enabled());

    const Ref<uGuiPadSelection> menu =
        SpawnMenu({"A", "B"}, R"("_selection": [{"_selectable": ["A", "B"]}])")->GetComponent<uGuiPadSelection>();
    EXPECT_TRUE(menu->isActive());
    // The flag is static and shared, so it is cleared again before the test ends.
    MoviePlay::isPlaying = true;
    EXPECT_FALSE(menu->isActive());
    MoviePlay::isPlaying = false;
    EXPECT_TRUE(menu->isActive());
}

}  // namespace
}  // namespace zentrox
