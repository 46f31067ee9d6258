// The filter grammar of the SQL-filtered lobby.

#include "services/relay/lobby_filter.h"

#include <gtest/gtest.h>

namespace zentrox::services::relay {
namespace {

TEST(LobbyFilter, ParsesTheGrammarThatRankMatchingWrites) {
    const auto filter = LobbyFilter::Parse("C1 = 12 AND C0 BETWEEN 1400 AND 1600;C1 = 12");
    ASSERT_TRUE(filter);
    ASSERT_EQ(filter->conditions().size(), 2u);
    const auto& first = filter->conditions()[0];
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].property, "C1");
    EXPECT_EQ(first[0].low, 12);
    EXPECT_EQ(first[0].high, 12);
    EXPECT_EQ(first[1].property, "C0");
    EXPECT_EQ(first[1].low, 1400);
    EXPECT_EQ(first[1].high, 1600);
    EXPECT_EQ(filter->conditions()[1].size(), 1u);

    // Keywords without case, spaces anywhere, negative numbers.
    EXPECT_TRUE(LobbyFilter::Parse("c0 between -5 and 5 and C1=3"));
}

TEST(LobbyFilter, RefusesWhatIsNotTheGrammar) {
    for (const char* text : {
             "",                          // no condition
             "C1 = 3;",                   // an empty one at the end
             "C1 = 3 OR C1 = 4",          // no OR
             "C1 > 3",                    // no other comparison
             "C1 = '3'",                  // no text
             "C1 = 3.5",                  // no fraction
             "C1 = 99999999999",          // beyond 32 bits
             "C0 BETWEEN 1 5",            // BETWEEN needs AND
             "C1 = 3; DROP TABLE rooms",  // no statements
             "AND = 3",                   // a keyword is no name
             "C1 = 3 AND",                // a term is missing
             "C1 = 3x",                   // a number runs into a name
         }) {
        std::string error;
        EXPECT_FALSE(LobbyFilter::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string many;
    for (std::size_t i = 0; i <= LobbyFilter::kMaxConditions; ++i) {
        many += (i ? ";" : "") + std::string("C1 = 1");
    }
    EXPECT_FALSE(LobbyFilter::Parse(many));
    EXPECT_FALSE(LobbyFilter::Parse(std::string(kMaxFilterBytes + 1, ' ')));
}

TEST(LobbyFilter, AConditionHoldsWhenEveryTermHolds) {
    const auto condition = LobbyFilter::Parse("C1 = 3 AND C0 BETWEEN 100 AND 200")->conditions()[0];
    struct Case {
        Properties properties;
        bool holds;
    };
    for (const Case& test : std::vector<Case>{
             {{{"C0", 100}, {"C1", 3}}, true},  // both ends are inside
             {{{"C0", 200}, {"C1", 3}}, true},
             {{{"C0", 201}, {"C1", 3}}, false},
             {{{"C0", 150}, {"C1", 4}}, false},
             {{{"C1", 3}}, false},                              // a missing property fails
             {{{"C0", std::string("150")}, {"C1", 3}}, false},  // so does text
         }) {
        EXPECT_EQ(LobbyFilter::Satisfies(condition, test.properties), test.holds);
    }
}

}  // namespace
}  // namespace zentrox::services::relay
