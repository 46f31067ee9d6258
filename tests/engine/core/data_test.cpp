#include "engine/core/files.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using testing::ElementsAre;

FLAGS_ENUM(eTrait, int, None = 0, Swift = 1 << 1, Heavy = 0x4, Both = Swift | Heavy, Odd);

struct Unit {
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
    FromJsonOverwrite(R"({"wins": [1, 2], "retired": true, "traits": ["Swift", "Heavy"]})", unit);
    EXPECT_EQ(ToJson(unit), R"({"name":"new","traits":6,"size":0.1,"wins":[1,2]})");
    EXPECT_EQ(EnumName(unit.traits), "Both");
    EXPECT_EQ(EnumFromInt<eTrait>(7), eTrait::Odd);
    EXPECT_FALSE(EnumFromInt<eTrait>(8));
}

TEST(FieldsTest, DamagedJsonIsRefused) {
    const std::string cases[] = {"",    R"({"name": "cut)",      R"({"size": "big"})", R"({"wins": [256]})",
                                 "[1]", std::string(100000, '[')};
    for (const std::string& text : cases) {
        Unit unit;
        EXPECT_THROW(FromJsonOverwrite(text, unit), DataError) << text.substr(0, 20);
    }
}

TEST(FormatTest, FillsNumberedPlaceholders) {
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

TEST(FilesTest, AFailedWriteKeepsTheOldFile) {
    const TemporaryFolder folder;
    const std::filesystem::path file = folder.path() / "save";
    ASSERT_FALSE(WriteFileSafely(file, "old"));

    std::filesystem::create_symlink("/dev/full", folder.path() / "save.tmp");
    EXPECT_EQ(WriteFileSafely(file, "new"), std::errc::no_space_on_device);
    EXPECT_EQ(ReadFile(file), "old");

    EXPECT_FALSE(WriteFileSafely(file, "new"));
    EXPECT_EQ(ReadFile(file), "new");
}

}  // namespace
}  // namespace zentrox
