/*
 * Bakes small content folders with BakeContent and checks what is baked anew, reused, removed or
 * reported as faulty. Two toy kinds stand in for real ones: an echo writes its own text, and a
 * quote copies the baked output of an echo, which gives the tests a dependency between assets. The
 * runs of one test share a content folder and a cache, so the counts of each run depend on those
 * before it.
 */
#include "bake/driver/baker.h"

#include <gtest/gtest.h>

#include "bake/kind.h"
#include "content_folder.h"

namespace zentrox::bake {
namespace {

std::vector<Output> BakeEcho(const Job& job) { return {{".echo", job.recipe["say"].Text()}}; }

// For "of: a/set/first" this reads a/set/first.echo in the output folder, so the echo has to be
// baked first; readsBakedAssets declares that need.
std::vector<Output> BakeQuote(const Job& job) {
    return {{".quote", ReadBytes(job.outputFolder / (job.recipe["of"].Text() + ".echo"))}};
}

// Initialising this constant registers both kinds before a test runs; the second is registered
// only if the first call returns true.
const bool registered = RegisterKind({.suffix = ".echo.yaml", .bake = BakeEcho}) &&
                        RegisterKind({.suffix = ".quote.yaml", .bake = BakeQuote, .readsBakedAssets = true});

class Baking : public testing::Test {
protected:
    BakeReport Bake(const std::string& output = "out") {
        return BakeContent({.contentFolder = _folder.content(),
                            .outputFolder = _folder.root() / output,
                            .cacheFolder = _folder.root() / "cache",
                            .threadCount = 2});
    }

    std::string Read(const std::string& file) { return ReadBytes(_folder.root() / "out" / file); }
    bool Exists(const std::string& file) { return std::filesystem::exists(_folder.root() / "out" / file); }

    ContentFolder _folder;
};

TEST_F(Baking, RebakesOnlyWhatAChangeReaches) {
    _folder.Write("word.part.yaml", "say: one");
    _folder.Write("a/set.assets.yaml", "assets: {first.echo: {include: word}, second.echo: {say: two}}");
    _folder.Write("a/late.quote.yaml", "of: a/set/first");
    _folder.Write("dot.svg", R"(<svg width="4" height="4"><circle cx="2" cy="2" r="2"/></svg>)");
    // The four are first.echo, second.echo, late.quote and dot.png; word.part.yaml is just
    // included and yields no output.
    EXPECT_EQ(Bake().baked, 4);
    EXPECT_EQ(Read("dot.png").substr(1, 3), "PNG");
    EXPECT_EQ(Bake().unchanged, 4);
    // The cache folder is the same for every output folder, so an empty one is filled without
    // baking.
    EXPECT_EQ(Bake("elsewhere").fromCache, 4);

    _folder.Write("word.part.yaml", "say: three");
    // The word reaches first.echo through its include and late.quote through first.echo; the other
    // two stay as they are.
    EXPECT_EQ(Bake().baked, 2);
    EXPECT_EQ(Read("a/late.quote"), "three");

    // A change of the same length within one tick of the file system's clock keeps the file's time.
    const std::filesystem::path word = _folder.content() / "word.part.yaml";
    // "three" and "eight" are equally long, so with the old time put back only the content tells
    // the two versions apart.
    const auto written = std::filesystem::last_write_time(word);
    _folder.Write("word.part.yaml", "say: eight");
    std::filesystem::last_write_time(word, written);
    EXPECT_EQ(Bake().baked, 2);
    EXPECT_EQ(Read("a/late.quote"), "eight");

    // A lost output whose source remains must come back, while removed counts just dot.png, whose
    // source is gone.
    std::filesystem::remove(_folder.root() / "out/a/set/second.echo");
    std::filesystem::remove(_folder.content() / "dot.svg");
    EXPECT_EQ(Bake().removed, 1);
    EXPECT_FALSE(Exists("dot.png"));
    EXPECT_EQ(Read("a/set/second.echo"), "two");
}

TEST_F(Baking, ListsBundlesInTheManifest) {
    _folder.Write("scenes/title.scene.yaml", "objects: {}");
    _folder.Write("rules.data.yaml", "{bundle: tuning, asset: Rules, rounds: 3}");
    ASSERT_TRUE(Bake().errors.empty());
    EXPECT_EQ(Value::parse(Read("manifest.json")).dump(),
              R"({"bundles":{"title":{"title":"scenes/title"},"tuning":{"Rules":"rules"}}})");
    EXPECT_EQ(Read("rules.data.json"), R"({"rounds":3})");
}

TEST_F(Baking, AFaultySourceFailsUntilMendedAndSparesTheRest) {
    _folder.Write("good.echo.yaml", "say: fine");
    _folder.Write("bad.echo.yaml", "{say: fine, shout: true}");
    // The second run shows that a failure is not remembered as done: the unchanged faulty source
    // is reported again.
    for (int run = 0; run < 2; ++run) {
        const BakeReport report = Bake();
        ASSERT_EQ(report.errors.size(), 1u);
        EXPECT_TRUE(report.errors[0].ends_with("bad.echo.yaml: shout: unknown key")) << report.errors[0];
    }
    EXPECT_TRUE(Exists("good.echo"));

    _folder.Write("bad.echo.yaml", "say: fine");
    EXPECT_TRUE(Bake().errors.empty());
}

}  // namespace
}  // namespace zentrox::bake
