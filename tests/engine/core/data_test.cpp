/*
 * Checks the engine's plain data helpers: field lists that drive JSON both ways, numbered text
 * placeholders, events and observables, and file writes that replace a file whole or leave it as
 * it was. The cases are largely tables of input and expected result, run in a loop. The file tests
 * work in temporary folders, and one lowers the process's own file size limit for a moment to make
 * a write fail.
 */
#include <sys/resource.h>

#include <csignal>
#include <thread>

#include "engine/core/files.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using testing::ElementsAre;

// Both is 2 | 4 = 6, and Odd, which has no value of its own, follows it as 7.
FLAGS_ENUM(eTrait, int, None = 0, Swift = 1 << 1, Heavy = 0x4, Both = Swift | Heavy, Odd);

struct Unit {
    // One list serves reading and writing, and the order of the calls is the order of the keys in
    // the output.
    void ListFields(FieldList& fields) {
        fields.Add("name", name);
        fields.Add("traits", traits);
        fields.Add("size", size);
        fields.Add("wins", wins);
    }

    std::string name = "new";
    eTrait traits = eTrait::None;
    float size = 0.1f;
    std::vector<uint8_t> wins;
};

TEST(FieldsTest, JsonKeepsTheDeclaredOrderAndIsReadOverWhatIsThere) {
    Unit unit;
    // The text has no name or size, so "new" and 0.1 stay; "retired" matches no field and is
    // passed over. The two flag names are joined to 2 | 4 = 6, which is written back as a number.
    FromJsonOverwrite(R"({"wins": [1, 2], "retired": true, "traits": ["Swift", "Heavy"]})", unit);
    EXPECT_EQ(ToJson(unit), R"({"name":"new","traits":6,"size":0.1,"wins":[1,2]})");
    EXPECT_EQ(EnumName(unit.traits), "Both");
    EXPECT_EQ(EnumFromInt<eTrait>(7), eTrait::Odd);
    EXPECT_FALSE(EnumFromInt<eTrait>(8));
}

TEST(FieldsTest, DamagedJsonIsRefused) {
    // 256 is one more than a uint8_t holds, and "[1]" is sound JSON but no object. The 100000 open
    // brackets must end in a DataError too, not in an exhausted stack.
    const std::string cases[] = {"",    R"({"name": "cut)",      R"({"size": "big"})", R"({"wins": [256]})",
                                 "[1]", std::string(100000, '[')};
    for (const std::string& text : cases) {
        Unit unit;
        EXPECT_THROW(FromJsonOverwrite(text, unit), DataError) << text.substr(0, 20);
    }
}

TEST(FormatTest, FillsNumberedPlaceholders) {
    // 2.25 is exact in binary, so F1 giving 2.3 shows a half rounding away from zero. -0.01 rounds
    // to 0.0 and loses its sign. A placeholder without an argument, a name in braces and a lone
    // brace stay as written.
    const std::pair<std::string, const char*> cases[] = {
        {Format("{1}:{0:00}", 7, 3), "3:07"},
        {Format("{0:d2} {0:X2} [{0,4}]", 10), "10 0A [  10]"},
        {Format("{0:F1} {0:0.0##} {0:0}%", 2.25f), "2.3 2.25 2%"},
        {Format("{0:N0} {1:F1}", -1234567, -0.01f), "-1,234,567 0.0"},
        {Format("{0} {1} {2}", true, eTrait::Swift, 0.1f), "True Swift 0.1"},
        {Format("{{{0}}} {1} {name} {", "x"), "{x} {1} {name} {"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(text, expected);
    }
}

struct Listener : Referent {
    void Hear(int value) { heard.push_back(value); }

    std::vector<int> heard;
};

TEST(EventTest, SubscribersMayChangeWhileItIsRaised) {
    Event<int> event;
    Listener early;
    Listener late;
    auto mortal = std::make_unique<Listener>();
    event.Subscribe(&early, &Listener::Hear);
    // This runs in the middle of the first Raise. early has heard 1 by then, late joins too late
    // for it, and the owner of the last handler dies before that handler's turn.
    event.Subscribe([&](int value) {
        if (value == 1) {
            event.Unsubscribe(&early, &Listener::Hear);
            event.Subscribe(&late, &Listener::Hear);
            mortal.reset();
        }
    });
    event.Subscribe(mortal.get(), [](int) { ADD_FAILURE() << "called without its owner"; });

    event.Raise(1);
    event.Raise(2);
    EXPECT_THAT(early.heard, ElementsAre(1));
    EXPECT_THAT(late.heard, ElementsAre(2));
}

TEST(EventTest, AnObservableTellsItsValueAtOnceAndThenOnlyChanges) {
    Observable<int> value(4);
    Listener listener;
    value.Subscribe(&listener, &Listener::Hear);
    value.Set(4);
    value.Set(5);
    EXPECT_THAT(listener.heard, ElementsAre(4, 5));
}

// Counts direct entries alone, which is enough to notice a temporary file left beside the real
// one.
size_t CountFiles(const std::filesystem::path& folder) {
    return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
}

TEST(FilesTest, AFailedWriteKeepsTheOldFileAndLeavesNothingBehind) {
    const TemporaryFolder folder;
    const std::filesystem::path file = folder.path() / "save.txt";
    // The result is an error, so false means that the write succeeded.
    ASSERT_FALSE(WriteFileSafely(file, "old"));

    // The disk has room for four bytes.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t usual = limit.rlim_cur;
    // The soft limit alone is lowered, so it can be raised again without privileges. As SIGXFSZ is
    // ignored, the fifth byte of "newer" makes the write fail instead of ending the process.
    limit.rlim_cur = 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // An ASSERT here would leave the test on failure with the limit still in force for the whole
    // process.
    EXPECT_EQ(WriteFileSafely(file, "newer"), std::errc::file_too_large);
    limit.rlim_cur = usual;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    EXPECT_EQ(ReadFile(file), "old");
    EXPECT_EQ(CountFiles(folder.path()), 1);

    EXPECT_FALSE(WriteFileSafely(file, "newer"));
    EXPECT_EQ(ReadFile(file), "newer");
}

TEST(FilesTest, WritersOfOneFileNeverMeet) {
    const TemporaryFolder folder;
    const std::filesystem::path file = folder.path() / "save.txt";
    std::atomic<int> failures = 0;
    const auto write = [&](char letter) {
        for (int round = 0; round < 200; ++round) {
            // A file of one repeated letter shows at once if two writers were mixed or a write was
            // cut short.
            failures += WriteFileSafely(file, std::string(5000, letter)) ? 1 : 0;
        }
    };
    std::thread other(write, 'a');
    write('b');
    // The thread uses locals by reference, so it must end before they are read or go away.
    other.join();
    EXPECT_EQ(failures, 0);
    const std::string last = ReadFile(file).value();
    EXPECT_TRUE(last == std::string(5000, 'a') || last == std::string(5000, 'b'));
    EXPECT_EQ(CountFiles(folder.path()), 1);
}

TEST(FilesTest, AFileOfMoreThanTheLargestSizeIsNotRead) {
    const TemporaryFolder folder;
    const std::filesystem::path file = folder.Write("big.txt", std::string(100, 'x'));
    // The limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99.
    EXPECT_EQ(ReadFile(file, 99), std::nullopt);
    EXPECT_EQ(ReadFile(file, 100), std::string(100, 'x'));
}

TEST(FilesTest, TemporaryFilesAreKnownByTheirNames) {
    const std::pair<const char*, bool> names[] = {
        {"System.txt.tmp", true},   {"PlayerPrefs.txt.812-3.tmp", true},
        {"pad.json.1-1.tmp", true}, {"System.txt", false},
        {"notes.tmp", false},       {"a.b.c.tmp", false},
    };
    for (const auto& [name, isTemporary] : names) {
        EXPECT_EQ(IsTemporaryFile(std::filesystem::path("/data") / name), isTemporary) << name;
    }
}

}  // namespace
}  // namespace zentrox
