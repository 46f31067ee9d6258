/*
 * Turns the end of a versus battle into verdicts, a filled panel and the next scene. Once a battle
 * exists, the panel hooks into its callbacks: those for a coming win, a coming loss, a draw and a
 * time-up go through Decide, which tallies the figures, counts the round and writes the verdicts.
 * The win, lose and time-up-end events go to Dicision, which picks the next scene. Decide has to
 * come first, because Dicision asks MatchInfos whether the match is decided, and the round must be
 * counted by then.
 */
#include "screens/results/ui_versus_result.h"

#include "battle/battle_manager.h"
#include "battle/log/battle_log_manager.h"
#include "battle/stage/stage_dictionary.h"
#include "creatures/body/creature_body.h"
#include "engine/ui/text.h"
#include "framework/localization/localization.h"
#include "framework/match/match_infos.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/vosk_game_system.h"
#include "net/network_manager.h"
#include "online/account/accounts.h"
#include "screens/results/ui_versus_result_element.h"

namespace zentrox {
namespace {

constexpr std::array kSides{eTEAM_ID::P0, eTEAM_ID::P1};

// Only a P0 win raises the win totals, and a spectator's account gets neither those nor the versus
// count. The flush stands last so that it covers the increments above it.
void CountMatchForAccount(eTEAM_ID winner, int memberCount) {
    const NetworkManager& session = *NetworkManager::Instance();
    const bool isRanked = session.sessionType() == eSessionType::RankMatch;
    if (!session.IsWatching()) {
        BattleLogManager::FinalDecision();
        Accounts::IncremantAccountValue(eAccountValue::VersusCount);
    }
    if (isRanked) {
        Accounts::IncrementRankMatchBattleCount();
    }
    if (winner == eTEAM_ID::P0 && !session.IsWatching()) {
        Accounts::IncremantAccountValue(eAccountValue::WinAll);
        // `memberCount` is the size of the larger team, so two against one counts as a tag win.
        Accounts::IncremantAccountValue(memberCount > 1 ? eAccountValue::WinTag : eAccountValue::WinDuel);
        if (isRanked) {
            Accounts::IncrementRankMatchWinCount();
        }
    }
    Accounts::FlushAccountValues();
}

void RecordOnlineRound(eTEAM_ID winner, int memberCount) {
    const NetworkManager& session = *NetworkManager::Instance();
    if (session.networkType() != eNetworkType::Inet) {
        return;
    }
    if (!session.IsWatching()) {
        BattleLogManager::RecordRound(winner);
    }
    // SetWinTeam has already added this round, so the check includes it. Account totals move when
    // the match is decided, not after each round.
    if (MatchInfos::CheckFinalDecision()) {
        CountMatchForAccount(winner, memberCount);
    }
}

void UnlockReward() {
    if (SystemSavedata& unlocks = SaveDataManager::Instance()->systemData(); unlocks.UnlockRandom()) {
        unlocks.Save();
    }
}

// A draw arrives as `NUM`, which equals neither side nor its opponent, so both sides read
// WORD_DRAW. With P1 as winner, P0 gets WORD_LOSE and P1 gets WORD_WIN.
LocalizedTextKey VerdictOn(eTEAM_ID side, eTEAM_ID winner) {
    if (winner == side) {
        return LocalizedTextKey::WORD_WIN;
    }
    return winner == OpposingTeam(side) ? LocalizedTextKey::WORD_LOSE : LocalizedTextKey::WORD_DRAW;
}

Ref<UIVersusResult>& ShownPanel() {
    static Ref<UIVersusResult> panel;
    return panel;
}

}  // namespace

REGISTER_COMPONENT(UIVersusResult);

Ref<UIVersusResult> UIVersusResult::shown() { return ShownPanel(); }

void UIVersusResult::OnEnable() { ShownPanel() = this; }

void UIVersusResult::OnDisable() {
    // Clears the shared reference only while it still points here; a panel enabled later keeps its
    // place when this one goes.
    if (ShownPanel() == this) {
        ShownPanel() = nullptr;
    }
}

void UIVersusResult::ListFields(FieldList& fields) {
    fields.Add("_element", _element);
    fields.Add("_teamSeparate", _teamSeparate);
    fields.Add("_winLose", _winLose);
    fields.Add("_count", _count);
    fields.Add("_countDown", _countDown);
    fields.Add("onTally", onTally);
}

Routine UIVersusResult::OnStartRoutine() {
    // The battle may appear after this component starts, and Answer dereferences its instance, so
    // the hooks wait for it.
    co_await Until(&BattleManager::isExists);
    Answer(*BattleManager::Instance());
    _elements = ObjectArray(_element);
    object().SetActive(false);
}

void UIVersusResult::Answer(BattleManager& battle) {
    const Ref<UIVersusResult> self = this;
    battle.beforeOnWin = [self](const BattleManager::Completion& /*done*/) { return self->BeforeOnWin(); };
    battle.beforeOnLose.Subscribe(this, &UIVersusResult::BeforeOnLose);
    battle.onDraw.Subscribe(this, &UIVersusResult::OnDraw);
    battle.decideTimeUp = [self](BattleManager& asker) { return self->Timeup(asker); };
    for (Event<>* roundEnd : {&battle.onWin, &battle.onLose, &battle.onTimeUpEnd}) {
        roundEnd->Subscribe(this, &UIVersusResult::Dicision);
    }
}

bool UIVersusResult::BeforeOnWin() {
    Decide(eTEAM_ID::P0, false);
    return false;
}

// Decides and moves on in one step, since Dicision is not subscribed to the draw event.
void UIVersusResult::OnDraw() {
    Decide(eTEAM_ID::NUM, false);
    Dicision();
}

eTEAM_ID UIVersusResult::Timeup(BattleManager& battle) {
    // The battle is paused before the damage is read and compared.
    battle.SetTimeScaleMode(eTimeScaleMode::Paused);
    return Decide(eTEAM_ID::NUM, true);
}

eTEAM_ID UIVersusResult::Decide(eTEAM_ID winner, bool timeup) {
    onTally.Raise();
    int memberCount = 1;
    winner = CalcResult(*BattleManager::Instance(), winner, timeup, memberCount);
    SetWinTeam(winner, memberCount);
    return winner;
}

eTEAM_ID UIVersusResult::CalcResult(const BattleManager& battle, eTEAM_ID winner, bool timeup, int& memberCount) {
    std::array<int, 2> damage{};
    int row = 0;
    for (const eTEAM_ID side : kSides) {
        if (side == eTEAM_ID::P1) {
            // Each row moves to the end as it is filled, so placing the separator between the two
            // teams gives P0's rows, the separator, then P1's rows.
            _teamSeparate->SetAsLastSibling();
        }
        const BattleManager::Members* members = battle.GetMembers(side);
        if (!members) {
            continue;
        }
        memberCount = std::max(memberCount, static_cast<int>(members->size()));
        for (const Ref<CreatureBody>& member : *members) {
            // `row` runs on across both teams: with two P0 members, P1's first member takes row 2.
            const Ref<UIVersusResultElement> element = _elements.Get(row++);
            element->Set(*member);
            element->transform().SetAsLastSibling();
            damage[ToInt(side)] += member->damageInt();
        }
    }

    // Damage decides only a time-up that has no winner yet and unequal totals. With 120 taken by
    // P0 and 90 by P1, P1 wins; at 90 each the result stays `NUM`, a draw.
    if (winner != eTEAM_ID::NUM || !timeup || damage[0] == damage[1]) {
        return winner;
    }
    for (const Ref<UIVersusResultElement>& element : _elements.elements()) {
        element->SetHighlight(UIVersusResultElement::eCount::Damage);
    }
    return damage[0] < damage[1] ? eTEAM_ID::P0 : eTEAM_ID::P1;
}

void UIVersusResult::SetWinTeam(eTEAM_ID team, int memberCount) {
    // Must precede the CheckFinalDecision calls here, in RecordOnlineRound and in Dicision, which
    // are meant to see this round counted.
    MatchInfos::AddVersusWinCount(team);
    if (NetworkManager::isOnline()) {
        RecordOnlineRound(team, memberCount);
    } else if (MatchInfos::CheckFinalDecision()) {
        UnlockReward();
    }

    Log::Info("SetWinTeam:{0}", team);
    for (const eTEAM_ID side : kSides) {
        _winLose[ToInt(side)]->SetText(Localization::Get(VerdictOn(side, team)));
    }
}

void UIVersusResult::Dicision() {
    BattleManager::Instance()->SetTimeScaleMode(eTimeScaleMode::Paused);
    if (MatchInfos::CheckFinalDecision()) {
        Finish();
    } else {
        SceneManager::LoadWithFade(StageDictionary::Instance()->GetStageInfo(MatchInfos::stageIndex).sceneName());
    }
}

void UIVersusResult::Finish() {
    BattleLogManager::Clear();
    SceneManager::LoadWithFade(VoskGameSystem::selectorSceneName);
}

void UIVersusResult::OnFrame() {
    if (!NetworkManager::isOnline() || _countDown <= 0) {
        return;
    }
    // Unscaled time keeps the countdown running while the battle is paused. The clamp makes it
    // land on exactly 0, so the test below holds once and later frames return early. Rounding up
    // shows 0.4 seconds as 1.
    _countDown = std::max(0.0f, _countDown - Time::unscaledDelta());
    _count->SetText(std::to_string(CeilToInt(_countDown)));
    if (_countDown == 0) {
        Finish();
    }
}

}  // namespace zentrox
