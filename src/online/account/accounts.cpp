/*
 * Gives the game static access to one online account client, which Initialize creates and
 * OnDestroy drops. Calls are passed on to that client; without one they end at once with a failure
 * or a neutral value. Login runs as a routine that _loginExec keeps from overlapping, and OnFrame
 * starts it again after a failure. A ranked match that was left unfinished is found after the
 * login or when online play is asked for, scored as a loss and shown once the details panel
 * exists. Rewarded videos share one pending action, onAdFinished, and a cooldown kept in the
 * player preferences.
 */
#include "online/account/accounts.h"

#include <cmath>
#include <cstdint>

#include "battle/log/battle_log_manager.h"
#include "engine/core/fields.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "framework/localization/localization_data.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "framework/save/save_data_manager.h"
#include "framework/settings/vosk_game_system.h"
#include "framework/sound/bgm_manager.h"
#include "online/account/playfab_account.h"
#include "online/transport/match_info.h"
#include "publisher/game_ad_manager.h"
#include "screens/lobby/ui_battle_log.h"

namespace zentrox {

REGISTER_COMPONENT(Accounts);

namespace {

/// Hands a request to the client; without one, the answer is a failure at once.
template <class Request>
void AskOrRefuse(PlayfabAccount* account, ResultCallback callback, const Request& request) {
    // The request runs before this returns, which is why the callers' lambdas may capture their
    // arguments by reference.
    if (account) {
        request(*account, std::move(callback));
    } else if (callback) {
        callback(false, "");
    }
}

}  // namespace

// Both are defined here, where PlayfabAccount is a complete type, as a unique_ptr needs one to
// delete what it owns.
Accounts::Accounts() = default;
Accounts::~Accounts() = default;

// Null while there is no Accounts object, before Initialize and after OnDestroy, so each use has
// to check it.
PlayfabAccount* Accounts::client() {
    const Ref<Accounts> accounts = Instance();
    return accounts ? accounts->_account.get() : nullptr;
}

void Accounts::Initialize() {
    _account = std::make_unique<PlayfabAccount>(
        *this, std::make_unique<AccountService>(AccountService::MainThread(Ref<Component>(this))));
    _account->Connect();
}

void Accounts::OnDestroy() {
    if (_account) {
        _account->OnDestroy();
    }
    // From here on client() gives null, and calls that come late get the neutral answers.
    _account.reset();
    SingletonBehaviourDontDestroy::OnDestroy();
}

void Accounts::OnFrame() {
    if (!_account) {
        return;
    }
    _account->Update(Time::unscaledDelta());
    // A failed login is tried again now and then, so that the game logs in by itself once the service is back.
    if (!_loginExec && _isReady && _account->IsLogined() == LoginState::HasError) {
        // Counted in unscaled time, so the wait goes on while the game's time is slowed or
        // stopped.
        _retryIn -= Time::unscaledDelta();
        if (_retryIn <= 0) {
            _retryIn = kLoginRetrySeconds;
            StartLogin();
        }
    } else {
        // Any other state refills the wait, so each new failure is followed by the full delay
        // before the next attempt.
        _retryIn = kLoginRetrySeconds;
    }
}

// --- Login -------------------------------------------------------------------------------------------------------

void Accounts::StartLogin() {
    // A request that comes while a login is running is dropped rather than queued.
    if (const Ref<Accounts> accounts = Instance(); accounts && !accounts->_loginExec) {
        accounts->StartRoutine(accounts->Login());
    }
}

void Accounts::Cancel() {
    if (const Ref<Accounts> accounts = Instance()) {
        accounts->_loginExec = false;
    }
}

bool Accounts::isReady() { return isExists() && Instance()->_isReady; }
bool Accounts::loginExec() { return isExists() && Instance()->_loginExec; }

LoginState Accounts::loginState() { return client() ? client()->IsLogined() : LoginState::None; }

std::string Accounts::GetLastError() {
    if (VoskGameSystem::isChina() || !client()) {
        return {};
    }
    return client()->lastError();
}

bool Accounts::IsInventoryLoaded() { return client() && client()->IsInventoryLoaded(); }

// Logs in, loads the title values and then lets the inventory and an unfinished match be checked.
// _isReady tells that an attempt has ended, not that it succeeded; loginState() tells the outcome.
Routine Accounts::Login() {
    // StartLogin has checked this flag already, but a routine started in another way has to wait
    // its turn here.
    while (_loginExec) {
        co_await NextFrame{};
    }
    _loginExec = true;
    // Still logged in from before: nothing is loaded again, and the game can go on at once.
    if (_account->IsLogined() == LoginState::IsLogined) {
        _isReady = true;
        _loginExec = false;
        co_return;
    }
    _isReady = false;
    co_await Until{[] { return LocalizationData::isEntityLoaded(); }};

    _account->Login();
    co_await Until{[this] { return _account->IsLogined() != LoginState::None; }};
    if (_account->IsLogined() == LoginState::HasError) {
        // A failure also ends in the ready state. Screens that wait for the login are released,
        // and OnFrame needs this flag to start its retry countdown.
        _isReady = true;
        _loginExec = false;
        co_return;
    }

    _account->RefleshOnlineValues();
    // This waits for any outcome, so title values that fail to load do not hold up the login.
    co_await Until{[this] { return _account->IsTitleValueLoaded() != LoginState::None; }};
    // At most one check waits for the inventory at a time. CheckInventry empties the handle when
    // the wait is over, so a later login can start another.
    if (SaveDataManager::isExists() && !_checkingInventory) {
        _checkingInventory = StartRoutine(CheckInventry());
    }
    CheckPrevBattleOnce();
    _isReady = true;
    _loginExec = false;
}

Routine Accounts::CheckInventry() {
    co_await Until{[this] { return _account->IsInventoryLoaded(); }};
    _checkingInventory = {};
    // Asked again because the save manager may have gone during the wait.
    if (SaveDataManager::isExists()) {
        SaveDataManager::Instance()->currentSavedata().AfterLoad(true);
    }
}

// --- Availability ------------------------------------------------------------------------------------------------

void Accounts::CheckNetwrokFeaturesAvailables(const std::function<void(bool)>& onFinished, eNetworkFreatures feature) {
    const Ref<Accounts> accounts = Instance();
    if (!accounts) {
        if (onFinished) {
            onFinished(false);
        }
        return;
    }
    // The result comes through onFinished after the check, not before this returns, except when
    // there is no Accounts object.
    accounts->StartRoutine(accounts->CheckNetwrokMatchAvailablesExec(onFinished, feature));
}

// The callback is taken by value because the routine goes on after its caller has returned, when a
// reference could dangle.
Routine Accounts::CheckNetwrokMatchAvailablesExec(std::function<void(bool)> onFinished, eNetworkFreatures feature) {
    co_await _account->CheckNetwrokFeaturesAvailableExec(feature);
    // Goes through the static method rather than the client, so a positive answer for Match also
    // brings up an unfinished battle.
    const bool available = IsNetwrokFeaturesAvailable(feature);
    if (onFinished) {
        onFinished(available);
    }
}

// More than a query: when Match is available, it also looks for an unfinished battle and shows one
// that is already scored. Callers that poll it are fine, since both steps do nothing once their
// work is done.
bool Accounts::IsNetwrokFeaturesAvailable(eNetworkFreatures feature) {
    PlayfabAccount* account = client();
    const bool available = account && account->IsNetwrokFeaturesAvailable(feature);
    if (available && feature == eNetworkFreatures::Match) {
        Instance()->CheckPrevBattleOnce();
        Instance()->ShowScoredPrevBattle();
    }
    return available;
}

void Accounts::CheckPrevBattleOnce() {
    // The first flag covers a match that is being scored now, the second one that this client has
    // already found.
    if (_showingPrevBattle || _account->_prevBattleChecked) {
        return;
    }
    if (const BattleLog* lastlog = _account->CheckPrevBattle()) {
        // Set only once a log is found, so a call that finds none leaves the next one free to look
        // again.
        _account->_prevBattleChecked = true;
        _showingPrevBattle = true;
        StartRoutine(ShowPrevBattleLog(*lastlog));
    }
}

bool Accounts::IsNetworkMatchAvailable(int mode) {
    // This mode needs no online service, so it is available even without a client.
    if (mode == -1) {
        return true;
    }
    // The version is tested first, so an outdated game does not reach the handling of an
    // unfinished battle inside the second test.
    if (!versionIsOk() || !IsNetwrokFeaturesAvailable(eNetworkFreatures::Match)) {
        return false;
    }
    // Mode 1 has a switch of its own among the title values; the other modes share NETWORK_MATCH.
    return GetTitleBool(mode == 1 ? eTitleValue::NETWORK_COOP : eTitleValue::NETWORK_MATCH);
}

// --- Title values and names --------------------------------------------------------------------------------------

bool Accounts::GetTitleBool(eTitleValue key) { return client() && client()->GetTitleBool(key); }
int Accounts::GetTitleInt(eTitleValue key) { return client() ? client()->GetTitleInt(key) : 0; }
// Without a client there is nothing to compare with and the version passes.
// IsNetworkMatchAvailable still refuses then, through its second test.
bool Accounts::versionIsOk() { return !client() || client()->isVersionOk(); }
bool Accounts::disconnectCheck() { return client() && client()->disconnectCheck(); }
std::string Accounts::photonFilter() { return client() ? client()->photonFilter() : ""; }

void Accounts::GetNews(std::function<void(std::optional<std::vector<std::pair<std::string, std::string>>>)> callback) {
    if (PlayfabAccount* account = client()) {
        account->GetNews(std::move(callback));
    } else if (callback) {
        // An empty optional tells a failure apart from a list that has no news in it.
        callback(std::nullopt);
    }
}

std::string Accounts::GetUserName(int localIndex) { return client() ? client()->GetUserName(localIndex) : ""; }
std::string Accounts::OnileUserId() { return client() ? client()->GetOnlineUserId(0) : ""; }

void Accounts::SetUserName(int localIndex, const std::string& name) {
    if (PlayfabAccount* account = client()) {
        account->SetUserName(localIndex, name);
    }
}

void Accounts::TrySetUserName(const std::string& name, NameCallback callback) {
    if (PlayfabAccount* account = client()) {
        account->TrySetUserName(name, std::move(callback));
    } else if (callback) {
        callback(false, "", false);
    }
}

void Accounts::ResetPassward(const std::string& mail, ResultCallback callback) {
    AskOrRefuse(client(), std::move(callback),
                [&](PlayfabAccount& account, ResultCallback done) { account.ResetPassward(mail, std::move(done)); });
}

// --- Cloud save --------------------------------------------------------------------------------------------------

bool Accounts::GetIdAndPass(std::string& id, std::string& email, std::string& password) {
    return client() && client()->GetIdAndPass(id, email, password);
}

void Accounts::UploadSavedata(const std::string& id, const std::string& email, const std::string& password,
                              ResultCallback callback) {
    AskOrRefuse(client(), std::move(callback), [&](PlayfabAccount& account, ResultCallback done) {
        account.UploadSavedata(id, email, password, std::move(done));
    });
}

void Accounts::DownloadSavedata(const std::string& id, const std::string& password, ResultCallback callback) {
    AskOrRefuse(client(), std::move(callback), [&](PlayfabAccount& account, ResultCallback done) {
        account.DownloadSavedata(id, password, std::move(done));
    });
}

void Accounts::SavedataAfterLoad(Savedata& save) {
    if (PlayfabAccount* account = client()) {
        account->SavedataAfterLoad(save);
    }
}

// --- Ranked matches ----------------------------------------------------------------------------------------------

void Accounts::SetCurrentMatch(const BattleLog* log, eTEAM_ID winner) {
    if (PlayfabAccount* account = client()) {
        account->SetCurrentMatch(log, winner);
    }
}

const BattleLog* Accounts::CheckPrevBattle() { return client() ? client()->CheckPrevBattle() : nullptr; }
int Accounts::rankMatchBattleCount() { return client() ? client()->rankMatchBattleCount() : 0; }
int Accounts::rankMatchWinCount() { return client() ? client()->rankMatchWinCount() : 0; }
int Accounts::rankMatchScore() { return client() ? client()->rankMatchScore() : 0; }

void Accounts::SetRankMatchScore(int score) {
    if (PlayfabAccount* account = client()) {
        account->SetRankMatchScore(score);
    }
}

bool Accounts::rankMatchScoreLoaded() { return client() && client()->rankMatchScoreLoaded(); }
bool Accounts::rankMatchScoreFailed() { return client() && client()->rankMatchScoreFailed(); }
eNetworkInfra Accounts::rankmatchInfra() { return client() ? client()->rankmatchInfra() : eNetworkInfra::Photon; }

std::string Accounts::rankWinPercent() {
    const int battles = rankMatchBattleCount();
    // No battles give "0" instead of a division by zero. Otherwise the share is rounded down: 2
    // wins in 3 give 200 / 3, so "66".
    if (battles <= 0) {
        return "0";
    }
    // In whole numbers: a float share times 100 came out just short of 53 for 53 wins in 100.
    return std::to_string(int64_t{100} * rankMatchWinCount() / battles);
}

// Players see ten times the stored score: 1234 becomes "12340". The product is unsigned, so an
// extreme score wraps instead of overflowing an int, which would be undefined.
std::string Accounts::ScoreString(int score) { return std::to_string(static_cast<uint32_t>(score) * 10u); }

int Accounts::CalcNewScore(int myscore, int enemyscore, bool wins) {
    // An Elo rating. Equal scores expect 0.5; against an enemy 400 points higher the expectation
    // is 1 / (10 + 1), about 0.09.
    const float difference = static_cast<float>(enemyscore - myscore) / 400.0f;
    const float expected = std::clamp(1.0f / (std::pow(10.0f, difference) + 1.0f), 0.0f, 1.0f);
    // The step takes the low ranks' weight below limitRating and the high ranks' from it on.
    const float t = myscore >= limitRating ? 1.0f : 0.0f;
    const float base = wins ? 100.0f : 10.0f;
    // The base applies when t is 0 and 32 when t is 1. Between equals below limitRating, a win
    // brings 0.5 * 100 = 50 and a loss takes 0.5 * 10 = 5; from limitRating on, both come to 16
    // before the bounds below.
    const float k = base + (32.0f - base) * t;
    const float w = wins ? 1.0f : 0.0f;
    const int elo = static_cast<int>(std::ceil((w - expected) * k + static_cast<float>(myscore)));
    // A win brings at least 2 points, a loss takes 10 at most, and the score does not fall below
    // 0. So the 16 points of a loss between equals in the high ranks become 10.
    return std::max({0, wins ? myscore + 2 : myscore - 10, elo});
}

// Takes the log by value, since it is used after a wait and after SetCurrentMatch has cleared the
// client's current match.
Routine Accounts::ShowPrevBattleLog(BattleLog lastlog) {
    co_await Until{[this] { return _account->rankMatchScoreLoaded(); }};
    // At 0 a loss can take nothing away, so the match is dropped without being scored, shown or
    // logged.
    if (rankMatchScore() == 0) {
        SetCurrentMatch(nullptr, eTEAM_ID::P1);
        _showingPrevBattle = false;
        co_return;
    }
    // The unfinished match counts as a loss, and the new score goes into the log before the copy
    // for the panel is made.
    const int score = CalcNewScore(rankMatchScore(), lastlog.enemyScore(), false);
    lastlog.rankScoreAfter = score;
    SetRankMatchScore(score);
    // Scored at the login, the match is shown when the player next asks for online play with the details at hand.
    _prevBattleToShow = std::make_unique<BattleLog>(lastlog);
    ShowScoredPrevBattle();
    // Cleared only after the new score has been handed over, so that the same match is not found
    // and scored again.
    SetCurrentMatch(nullptr, eTEAM_ID::P1);
    BattleLogManager::GetLogs().push_back(lastlog);
    BattleLogManager::Save();
    _showingPrevBattle = false;
}

void Accounts::ShowScoredPrevBattle() {
    const Ref<UIBattleLogDetails> panel = UIBattleLogDetails::Instance;
    // While the panel does not exist, the log is kept for a later call. Once shown, it is
    // released, so it appears only once.
    if (!_prevBattleToShow || !panel) {
        return;
    }
    panel->animate = false;
    panel->SetLog(*_prevBattleToShow, -1);
    panel->object().SetActive(true);
    _prevBattleToShow.reset();
}

// --- Statistics and leaderboards ---------------------------------------------------------------------------------

void Accounts::GetAccountValue(eAccountValue key, std::function<void(int)> result) {
    if (PlayfabAccount* account = client()) {
        account->GetAccountValue(key, std::move(result));
    } else if (result) {
        result(0);
    }
}

void Accounts::IncremantAccountValue(eAccountValue counter) {
    if (PlayfabAccount* account = client()) {
        account->IncrementCount(counter);
    }
}

void Accounts::FlushAccountValues() {
    if (PlayfabAccount* account = client()) {
        account->FlushAccountValues();
    }
}

void Accounts::SetStatistics(const std::string& name, int value, std::function<void(bool, bool)> result) {
    if (PlayfabAccount* account = client()) {
        account->SetStatistics(name, value, std::move(result));
    } else if (result) {
        result(false, false);
    }
}

bool Accounts::IsAutoUploadLeaderboard(const std::string& name, int value) {
    return client() && client()->IsAutoUploadLeaderboard(name, value);
}

// The action is held both here and inside the request, but only one of the two branches runs, so a
// refusal here is not followed by a second answer.
Routine Accounts::LeaderboardAfterCheck(std::function<void()> request, LeaderboardCallback action) {
    co_await _account->CheckNetwrokFeaturesAvailableExec(eNetworkFreatures::Leaderboard);
    if (IsNetwrokFeaturesAvailable(eNetworkFreatures::Leaderboard)) {
        request();
    } else if (action) {
        action(std::nullopt, -1);
    }
}

void Accounts::GetLeaderboardAroundPlayer(const std::string& name, int count, LeaderboardCallback action, int season) {
    const Ref<Accounts> accounts = Instance();
    if (!accounts) {
        if (action) {
            action(std::nullopt, -1);
        }
        return;
    }
    PlayfabAccount* account = accounts->_account.get();
    // Name and action are captured by value, as the request runs after the check, when this call
    // has long returned.
    accounts->StartRoutine(accounts->LeaderboardAfterCheck(
        [account, name, count, action, season] { account->GetLeaderboardAroundPlayer(name, count, action, season); },
        action));
}

void Accounts::GetLeaderboard(const std::string& name, int position, int count, LeaderboardCallback action,
                              int season) {
    const Ref<Accounts> accounts = Instance();
    if (!accounts) {
        if (action) {
            action(std::nullopt, -1);
        }
        return;
    }
    PlayfabAccount* account = accounts->_account.get();
    accounts->StartRoutine(
        accounts->LeaderboardAfterCheck([account, name, position, count, action,
                                         season] { account->GetLeaderboard(name, position, count, action, season); },
                                        action));
}

void Accounts::FindPlayerByName(const std::string& accountId, FindPlayerCallback callback) {
    if (PlayfabAccount* account = client()) {
        account->FindPlayerByName(accountId, std::move(callback));
    } else if (callback) {
        callback(std::nullopt, false);
    }
}

// --- Currencies, shop and upgrades -------------------------------------------------------------------------------

int Accounts::spMoney() { return client() ? client()->spMoney() : -1; }
int Accounts::GetMoney(const std::string& currency) { return client() ? client()->GetMoney(currency) : 0; }
int Accounts::GetShopPrice(const std::string& itemId) { return client() ? client()->GetShopPrice(itemId) : -1; }

void Accounts::BuyShopItem(const std::string& itemId, ResultCallback callback) {
    AskOrRefuse(client(), std::move(callback),
                [&](PlayfabAccount& account, ResultCallback done) { account.BuyShopItem(itemId, std::move(done)); });
}

void Accounts::ComsumeShopItem(const std::string& instanceId, ResultCallback callback) {
    AskOrRefuse(client(), std::move(callback), [&](PlayfabAccount& account, ResultCallback done) {
        account.ComsumeShopItem(instanceId, std::move(done));
    });
}

std::optional<ItemGetInfo> Accounts::GetItemGetInfo(bool clear) {
    return client() ? client()->GetItemGetInfo(clear) : std::nullopt;
}

bool Accounts::HasCreature(eCreatureType type) { return client() && client()->HasCreature(type); }
bool Accounts::HasGadgets(eGadgetType type) { return client() && client()->HasGadgets(type); }

void Accounts::StoreSystemData() {
    if (PlayfabAccount* account = client()) {
        account->StoreUnlockData();
    }
}

void Accounts::UploadParams(const std::string& instanceId, const std::vector<int>& values, int version, int sp,
                            ResultCallback callback) {
    AskOrRefuse(client(), std::move(callback), [&](PlayfabAccount& account, ResultCallback done) {
        account.UploadParams(instanceId, values, version, sp, std::move(done));
    });
}

bool Accounts::OnStageCleared(eStages stage, int level, int difficulty, ResultCallback callback) {
    PlayfabAccount* account = client();
    // Without a client this is false and the callback is not called, so a caller must not wait for
    // it then.
    return account && account->OnStageCleared(stage, level, difficulty, std::move(callback));
}

const AdInfo* Accounts::GetAdInfo(const std::string& placement) {
    return client() ? client()->GetAdInfo(placement) : nullptr;
}

// --- Rewarded videos -----------------------------------------------------------------------------------------------

void Accounts::ShowAd(BehaviorAction<bool> action, const std::string& placement) {
    // There is one slot, so a new action replaces one that is still pending. The other overload
    // leaves the slot as it is.
    onAdFinished = std::move(action);
    ShowAd(placement);
}

void Accounts::ShowAd(const std::string& placement) {
    if (BgmManager::isExists()) {
        // The music is silenced for the video. Both endings, finished and failed or cancelled,
        // must turn it up again.
        BgmManager::Instance()->SetVolumeMultiplier(0);
    }
    // The placement is captured by value, because the video ends after this method has returned.
    GameAdManager::ShowVideo(Callback<>(this, [this, placement] { OnAdFinished(placement); }),
                             Callback<>(this, &Accounts::OnAdFailedOrCanceled));
}

void Accounts::OnAdFinished(const std::string& placement) {
    // The slot is emptied before the action is passed on, so an action that asks for another video
    // can fill it without losing the new entry.
    _account->OnAdFinished(std::exchange(onAdFinished, {}), placement);
    if (BgmManager::isExists()) {
        BgmManager::Instance()->SetVolumeMultiplier(1);
    }
}

void Accounts::OnAdFailedOrCanceled() {
    // Emptied first for the same reason; the waiting action learns through false that there is no
    // reward.
    std::exchange(onAdFinished, {}).Do(false);
    if (BgmManager::isExists()) {
        BgmManager::Instance()->SetVolumeMultiplier(1);
    }
}

void Accounts::UpdatePlaydate() {
    const DateData now = DateData::Now();
    _prevPlayDate = now.GetDate();
    // The states are 1 for a known date, 0 for preferences that have not given one yet, and -1 for
    // no cooldown. Setting 1 here starts a new cooldown even after an earlier one has ended.
    _prevPlaydateSet = 1;
    PlayerPrefsWrapper::SetString(_prevPlayDatePrefs, ToJson(now));
    // Saved at once, so that the cooldown outlasts a restart of the game.
    PlayerPrefsWrapper::Save();
}

// Gives the seconds left until the next video may be shown; 0 or less means that none are left.
// The stored date is parsed only once and then kept in _prevPlayDate.
int Accounts::coolTimeSec() {
    if (_prevPlaydateSet == -1) {
        return 0;
    }
    if (_prevPlaydateSet == 0) {
        if (!PlayerPrefsWrapper::HasKey(_prevPlayDatePrefs)) {
            // The state stays 0 here, so the preferences are asked again on the next call.
            return 0;
        }
        DateData stored;
        try {
            FromJsonOverwrite(PlayerPrefsWrapper::GetString(_prevPlayDatePrefs), stored);
        } catch (const DataError& error) {
            PlayerPrefsWrapper::ReportDamage(_prevPlayDatePrefs, error.what());
        }
        // A year of 0 means that no usable date was read, for instance from damaged text. The
        // state -1 then keeps it from being parsed and reported on every call.
        if (!stored.isValid()) {
            _prevPlaydateSet = -1;
            return 0;
        }
        _prevPlayDate = stored.GetDate();
        _prevPlaydateSet = 1;
    }
    const int left = kAdCoolSeconds - static_cast<int>(std::difftime(std::time(nullptr), _prevPlayDate));
    // The call that notices the end returns this value itself, which can be below 0; later ones
    // return 0 until UpdatePlaydate runs. With 5 seconds more than kAdCoolSeconds gone by, it
    // gives -5 and then 0.
    if (left <= 0) {
        _prevPlaydateSet = -1;
    }
    return left;
}

}  // namespace zentrox
