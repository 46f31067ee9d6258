/*
 * Checks the account code's calculations and data forms directly, without a server: rank scores,
 * season logs, stored JSON, item names, leaderboard pages and the bytes of parties and profiles.
 * The expected values are written out in full, because stored records and messages must keep their
 * exact form to stay readable. The leaderboard test also sets PlayfabAccount::playfabId, a static
 * that decides which row is the player's own, and clears it at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/campaign/stage_type.h"
#include "net/message_reader.h"
#include "net/message_writer.h"
#include "online/account/account_profile.h"
#include "online/account/accounts.h"
#include "online/account/leaderboard_log.h"
#include "online/account/party_data.h"
#include "online/account/playfab_account.h"

namespace zentrox {
namespace {

TEST(RankScoreTest, NewScoresFollowTheFormulaToTheDigit) {
    struct Case {
        int mine;
        int theirs;
        bool wins;
        int expected;
    };
    // The rows cover where the result changes character. Between equal scores a win adds 50 at 0
    // or 950 but 16 at 1000, and a loss at 1000 takes 10. A win over a far weaker opponent still
    // adds 2 (1500 to 1502), a loss to a far stronger one can cost nothing (100 stays 100), and a
    // loss at 5 stops at 0.
    for (const Case& match : {
             Case{0, 0, true, 50},
             Case{0, 0, false, 0},
             Case{1000, 1000, true, 1016},
             Case{1000, 1000, false, 990},
             Case{999, 1400, true, 1090},
             Case{1500, 500, true, 1502},
             Case{100, 900, false, 100},
             Case{950, 950, true, 1000},
             Case{2000, 2400, false, 1998},
             Case{5, 5, false, 0},
             Case{-20, 0, true, 33},
         }) {
        EXPECT_EQ(Accounts::CalcNewScore(match.mine, match.theirs, match.wins), match.expected)
            << match.mine << " against " << match.theirs << (match.wins ? " won" : " lost");
    }
}

TEST(RankScoreTest, ShownScoresAreTenTimesTheStoredOnes) {
    EXPECT_EQ(Accounts::ScoreString(1234), "12340");
    // Zero shows that the score is multiplied and not given an extra digit, which would read "00".
    EXPECT_EQ(Accounts::ScoreString(0), "0");
}

TEST(WinLoseLogTest, EachSeasonCountsApartAndANewSeasonStartsAtNothing) {
    WinLoseLog log;
    log.AddWinLose(true, 2);
    log.AddWinLose(true, 2);
    log.AddWinLose(false, 2);
    EXPECT_EQ(log.GetWinCount(2), 2);
    EXPECT_EQ(log.GetBattleCount(2), 3);

    // A season not seen before gets an entry of its own behind the older ones. Season 2 keeps its
    // three battles, and asking for season 7, which has no entry, gives 0.
    log.AddWinLose(false, 3);
    EXPECT_EQ(log.GetWinCount(3), 0);
    EXPECT_EQ(log.GetBattleCount(3), 1);
    EXPECT_EQ(log.GetBattleCount(2), 3);
    EXPECT_EQ(log.GetBattleCount(7), 0);
    EXPECT_EQ(ToJson(log), R"({"winlose":[{"win":2,"lose":1,"version":2},{"win":0,"lose":1,"version":3}]})");
}

TEST(AccountRecordsTest, StoredFormsAreThoseTheServiceKeeps) {
    AccountSystemSave words;
    FromJsonOverwrite(R"({"creature":5,"gadget":6})", words);
    // Set between the two reads and missing from both texts, so the 9 must survive the second read
    // while creature and gadget are replaced.
    words.gadget2 = 9;
    FromJsonOverwrite(R"({"creature":1,"gadget":2})", words);
    EXPECT_EQ(ToJson(words), R"({"creature":1,"gadget":2,"gadget2":9})") << "a word the text lacks stays";

    UnlockInfo unlocked;
    // The unlocked flag 4 is merged into the stored 1, giving 5. Set returns true because that
    // changed the word; the same info again adds nothing and returns false.
    EXPECT_TRUE(words.Set(unlocked = UnlockInfo{._creatureUnlocked = static_cast<eCreatureFlag>(4)}));
    EXPECT_FALSE(words.Set(unlocked));
    EXPECT_EQ(words.creature, 5);

    AccountUnitParam param;
    param.Set({11, 12, 13}, 2);
    EXPECT_EQ(ToJson(param), R"({"_params":[11,12,13],"_ver":2})");
    // Longer than the three stored values on purpose: Get fills the first three places and leaves
    // the remaining ones at 1.
    std::array<int, 5> values{1, 1, 1, 1, 1};
    param.Get(values);
    EXPECT_EQ(values, (std::array{11, 12, 13, 1, 1}));

    LeaderBoardScore time;
    // Time is stored in whole hundredths, cut and not rounded: 12.349 becomes 1234 and reads back
    // as 12.34.
    time.SetSecTime(12.349f);
    EXPECT_EQ(time.Score, 1234);
    EXPECT_FLOAT_EQ(time.fTime(), 12.34f);
}

TEST(AccountRecordsTest, StageItemsAreNamedByStageLevelAndDifficulty) {
    // The level counts from 0 in the call and from 1 in the name, with two digits, so level 9
    // becomes "10". Difficulty 3 ends in "_2", so the last number is not always the argument
    // itself.
    EXPECT_EQ(PlayfabAccount::GetItemId(eStages::City, 0, 0), "01City01_0");
    EXPECT_EQ(PlayfabAccount::GetItemId(eStages::Beach, 9, 3), "06Beach10_2");
    EXPECT_EQ(PlayfabAccount::GetItemId(eStages::Ring, 2, 1), "00Ring03_1");
}

TEST(AccountRecordsTest, AnErrorShownForAnUploadListsEveryDetail) {
    const services::ServiceError error{.message = "M", .details = {{"k1", {"a", "b"}}, {"k2", {"c"}}}};
    // The details are listed in order, one per line, without their keys "k1" and "k2".
    EXPECT_EQ(PlayfabAccount::GetErrorMassage(error), "M\na\nb\nc");
    EXPECT_EQ(PlayfabAccount::ConvertStatisticName("3_X"), "RANKING_3");
    EXPECT_EQ(PlayfabAccount::ConvertStatisticName("RANKMATCH"), "RANKMATCH");
}

// Reduces a page to its ids and marks the player's own row with "*", so one comparison checks
// order, length and ownership.
std::vector<std::string> Ids(const std::vector<LeaderBoardScore>& page) {
    std::vector<std::string> ids;
    for (const LeaderBoardScore& row : page) {
        ids.push_back(row.Id + (row.Mine ? "*" : ""));
    }
    return ids;
}

TEST(StoredLeaderboardTest, PagesStayOnTheBoardAndTheWindowAroundThePlayerHoldsThePlayer) {
    LeaderboardLog board;
    for (const char* id : {"a", "b", "c", "d", "e", "f"}) {
        board._scores.emplace_back(LeaderBoardScore{.Name = id, .Id = id});
    }
    PlayfabAccount::playfabId = "e";
    using testing::ElementsAre;
    EXPECT_THAT(Ids(board.GetScores(0, 2)), ElementsAre("a", "b"));
    // Six rows have no page of three from index 5, so the start moves back to 3. A negative start
    // moves up to 0 in the same way.
    EXPECT_THAT(Ids(board.GetScores(5, 3)), ElementsAre("d", "e*", "f")) << "it ends with the last row";
    EXPECT_THAT(Ids(board.GetScores(-4, 2)), ElementsAre("a", "b"));
    EXPECT_THAT(Ids(board.GetScores(2, 10)), ElementsAre("a", "b", "c", "d", "e*", "f")) << "shorter than a page";
    EXPECT_THAT(Ids(board.GetScoresAround(3)), ElementsAre("d", "e*", "f"));
    EXPECT_THAT(Ids(board.GetScoresAround(1)), ElementsAre("e*"));
    PlayfabAccount::playfabId = "c";
    // With an even size the spare row goes below the player: one row above "c" and two after it. A
    // player at the end gets a shifted window instead, and an id not on the board gets the top
    // rows.
    EXPECT_THAT(Ids(board.GetScoresAround(4)), ElementsAre("b", "c*", "d", "e"));
    PlayfabAccount::playfabId = "x";
    EXPECT_THAT(Ids(board.GetScoresAround(2)), ElementsAre("a", "b"));
    // The id is static and would otherwise carry over into tests that run later in this process.
    PlayfabAccount::playfabId.clear();
}

TEST(StoredLeaderboardTest, ARowKeepsItsPartyThroughTheStoredFormAndOnTheWire) {
    LeaderBoardScore score{.Score = 12, .Name = "Brinefoot", .Position = 3, .Id = "brinefoot"};
    score._voskData.emplace();
    score._voskData->_units.emplace_back().Set(ToInt(eCreatureType::Blue), ToInt(eGadgetType::Knife),
                                               ToInt(eGadgetType::Shield), 2);
    score._voskData->_units.emplace_back().Set(ToInt(eCreatureType::Mantis), ToInt(eGadgetType::None),
                                               ToInt(eGadgetType::Sickle), 0);
    const LeaderboardLog::CLeaderBoardScore stored(score);
    ASSERT_TRUE(stored._voskData._units);
    EXPECT_EQ(stored._voskData._units->at(0).gadgetL, eGadgetType::Knife);
    EXPECT_EQ(stored._voskData._units->at(1).gadgetR, eGadgetType::Sickle);

    const LeaderBoardScore back = stored.ToScore();
    EXPECT_EQ(back.Name, "Brinefoot");
    EXPECT_EQ(back.Position, 3);
    ASSERT_TRUE(back._voskData);
    MessageWriter before;
    MessageWriter after;
    // The parties are compared by the bytes they write, which covers the units' values without a
    // comparison operator.
    score._voskData->Write(before);
    back._voskData->Write(after);
    EXPECT_EQ(after.bytes(), before.bytes());

    // A missing party and a party without units are stored alike, so both come back as no party.
    for (std::optional<PartyData> none : {std::optional<PartyData>{}, std::optional<PartyData>{PartyData{}}}) {
        score._voskData = none;
        EXPECT_FALSE(LeaderboardLog::CLeaderBoardScore(score)._voskData._units);
        EXPECT_FALSE(LeaderboardLog::CLeaderBoardScore(score).ToScore()._voskData) << "no party, and no icons";
    }
}

TEST(AccountRecordsTest, PartiesAndProfilesTravelInTheirFixedForms) {
    PartyData party;
    party._units.emplace_back().Set(3, 4, 5, 6);
    party._units.emplace_back().Set(7, 8, 9, 1);
    MessageWriter writer;
    party.Write(writer);
    // Two leading bytes, the second equal to the number of units, then four bytes per unit in the
    // order given to Set.
    EXPECT_EQ(writer.bytes(), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 1}));
    PartyData read;
    MessageReader reader(writer.bytes());
    read.Read(reader);
    ASSERT_EQ(read._units.size(), 2u);
    EXPECT_EQ(read._units[1].GetGadget(0), 8);
    EXPECT_EQ(read._units[1].GetGadget(1), 9);
    // Five bytes end inside the first unit, after three of its four values. Read must throw and
    // leave the two units from the earlier read in place, so it may not touch them before the
    // whole party has been read.
    MessageReader cut(ByteView(writer.bytes()).first(5));
    EXPECT_THROW(read.Read(cut), MessageError);
    EXPECT_EQ(read._units.size(), 2u) << "a cut party changes nothing";

    AccountProfile profile{.rankWincount = 3, .rankBattlecount = 7, .name = "abc", .creature = 2, .color = 4};
    const Bytes bytes = profile.GetSerialized();
    EXPECT_EQ(bytes.front(), 0);
    // The two counts take two bytes each, low byte first: 3 is stored as 3, 0 and 7 as 7, 0.
    EXPECT_EQ((std::vector(bytes.begin() + 1, bytes.begin() + 5)), (Bytes{3, 0, 7, 0}));
    EXPECT_EQ(bytes.back(), 0) << "the right gadget, and no colour";
    AccountProfile back;
    back.Desirialize(bytes);
    EXPECT_EQ(back.rankWincount, 3);
    EXPECT_EQ(back.rankBattlecount, 7);
    EXPECT_EQ(back.name, "abc");
    // The creature was written as 2 but stays at its default of 0, since reading stops after the
    // name.
    EXPECT_EQ(back.creature, 0) << "the trailing bytes are not read";
}

}  // namespace
}  // namespace zentrox
