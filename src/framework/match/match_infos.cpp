/*
 * Keeps the score of a match in static state and derives its limits and its end from it.
 * AddVersusWinCount counts each battle; CheckFinalDecisionNext is meant for before that call and
 * CheckFinalDecision for after it. ClearWinCount starts the score afresh but leaves battleCount
 * alone.
 */
#include "framework/match/match_infos.h"

#include <numeric>

#include "battle/battle_initializer.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/stage/stage_dictionary.h"
#include "framework/settings/configure.h"
#include "net/network_manager.h"
#include "online/regulation.h"

namespace zentrox {
namespace {

bool IsSide(eTEAM_ID team) { return team == eTEAM_ID::P0 || team == eTEAM_ID::P1; }

// Any team but P0 and P1 shares the last counter, so draws never bring a side closer to the match.
int& WinsOf(eTEAM_ID team) { return MatchInfos::teamWinCount[ToInt(IsSide(team) ? team : eTEAM_ID::NUM)]; }

}  // namespace

int MatchInfos::matchTime() {
    if (CampaignManager::isCampaign()) {
        return 0;
    }
    const bool isRanked =
        NetworkManager::isOnline() && NetworkManager::Instance()->sessionType() == eSessionType::RankMatch;
    return isRanked ? Regulation::rankMatchTimeLimt() : _matchTimeVersus;
}

void MatchInfos::SetMatchTime(int seconds) {
    if (std::exchange(_matchTimeVersus, seconds) != seconds) {
        Log::Info("MatchTime:{0}", seconds);
    }
}

int MatchInfos::matchCount() {
    return BattleInitializer::battleMode == BattleInitializer::BattleMode::LEVEL ? 0 : Configure::versusMatchCount();
}

int MatchInfos::allWinCount() { return std::reduce(teamWinCount.begin(), teamWinCount.end()); }

void MatchInfos::AddVersusWinCount(eTEAM_ID team) {
    ++battleCount;
    ++WinsOf(team);
}

// Overwrites the wins instead of adding to them, and leaves battleCount as it was.
void MatchInfos::SetDummyWin(eTEAM_ID team) { WinsOf(team) = matchCount(); }

void MatchInfos::ClearWinCount() {
    teamWinCount = {};
    onlineSelfDisconnect = false;
}

bool MatchInfos::CheckFinalDecisionNext(eTEAM_ID winner) {
    // With a matchCount of 2, a side that has 1 win gets 1 + 1 >= 2, which is true. A draw ends
    // only a campaign.
    return IsSide(winner) ? WinsOf(winner) + 1 >= matchCount() : CampaignManager::isCampaign();
}

bool MatchInfos::CheckFinalDecision() { return std::max(WinsOf(eTEAM_ID::P0), WinsOf(eTEAM_ID::P1)) >= matchCount(); }

void MatchInfos::CalcStageRandomIndexIfNeeded() {
    StageDictionary& stages = *StageDictionary::Instance();
    if (stages.GetStageInfo(stageIndex).isRandom()) {
        // The index is wrapped to the catalogue's size: 12 of 10 stages becomes 2.
        stages.CalcRandomIndex(stageIndex % stages.stageCount());
    }
}

}  // namespace zentrox
