/*
 * Checks what becomes of a statistic uploaded through Accounts: what the callback reports, what is
 * kept in the local preferences and what the boards of a test account server show afterwards.
 * SetUp starts the game against that server and logs in, which the uploads and board reads rely
 * on. Upload and Read turn the callback calls into return values by waiting for the answer, so the
 * tests read as plain comparisons.
 */
#include "framework/prefs/player_prefs_wrapper.h"
#include "online/account/accounts.h"
#include "online/account/playfab_account.h"
#include "tests/online/account/account_fixture.h"

namespace zentrox {
namespace {

using Page = std::optional<std::vector<LeaderBoardScore>>;

class LeaderboardTest : public AccountServerTest {
protected:
    void SetUp() override {
        Start(MakeServer().url());
        ASSERT_TRUE(LogIn());
    }

    // Returns {success, record}. If no answer comes, the expectation fails and {false, false} is
    // returned, so the caller still gets a value to compare.
    std::pair<bool, bool> Upload(const std::string& name, int value) {
        std::optional<std::pair<bool, bool>> answer;
        Accounts::SetStatistics(name, value, [&answer](bool success, bool record) { answer.emplace(success, record); });
        EXPECT_TRUE(Await([&] { return answer.has_value(); }));
        return answer.value_or(std::pair{false, false});
    }

    // Two optionals are nested here: the outer one says that the callback ran, the inner one
    // whether it brought a page.
    Page Read(const std::function<void(LeaderboardCallback)>& request) {
        std::optional<Page> answer;
        request([&answer](Page page, int /*version*/) { answer = std::move(page); });
        EXPECT_TRUE(Await([&] { return answer.has_value(); }));
        return answer.value_or(std::nullopt);
    }
};

TEST_F(LeaderboardTest, AFirstUploadOfNothingKeepsABestOfZero) {
    // A wave best below 0 is nothing that play reaches, and the service refuses it: 0 is the lowest a board sees.
    ASSERT_FALSE(PlayerPrefsWrapper::HasKey("3_X"));
    EXPECT_EQ(Upload("3_X", 0), (std::pair{true, false}));
    EXPECT_TRUE(PlayerPrefsWrapper::HasKey("3_X"));
    // The default of 7 tells a stored 0 apart from a missing value.
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("3_X", 7), 0);
}

TEST_F(LeaderboardTest, AnEndlessResultShowsOnItsBoardFromTheTopAndAroundThePlayer) {
    EXPECT_EQ(Upload("2_X", 15), (std::pair{true, true}));
    EXPECT_EQ(Upload("2_X", 15), (std::pair{true, false})) << "the same value is no new record";
    EXPECT_EQ(Upload("2_X", 9), (std::pair{true, false}));

    const Page top = Read([](LeaderboardCallback done) { Accounts::GetLeaderboard("2_X", 0, 10, std::move(done)); });
    ASSERT_TRUE(top);
    ASSERT_EQ(top->size(), 1u);
    EXPECT_EQ(top->front().Score, 15) << "the endless boards keep the best";
    EXPECT_TRUE(top->front().Mine);
    EXPECT_EQ(top->front().Position, 0);

    const Page around =
        Read([](LeaderboardCallback done) { Accounts::GetLeaderboardAroundPlayer("2_X", 5, std::move(done)); });
    ASSERT_TRUE(around);
    ASSERT_EQ(around->size(), 1u);
    EXPECT_EQ(around->front().Id, Accounts::OnileUserId());

    const Page empty =
        Read([](LeaderboardCallback done) { Accounts::GetLeaderboard("RANKMATCH", 0, 10, std::move(done)); });
    // This tests the optional, not the rows: a failed read would be nullopt.
    ASSERT_TRUE(empty) << "an empty board is a page without rows";
    EXPECT_TRUE(empty->empty());
}

}  // namespace
}  // namespace zentrox
