/*
 * Signs the player in and keeps the local name, mail address and token in step with the account.
 * Login tries the saved token first and falls back to the device identifier; both ways end in
 * OnLoginSuccess, which clears the state of a different earlier account and then requests account
 * info, inventory, ad placements, stores and unlock data. _loginGeneration ties each answer to the
 * login it belongs to, so late ones are ignored. The display name is stored in the prefs and sent
 * to the service when the two differ.
 */
#include <random>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "framework/prefs/file_util.h"
#include "framework/prefs/player_prefs.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "net/network_manager.h"
#include "online/account/accounts.h"
#include "online/account/playfab_account.h"
#include "online/transport/network_transport_photon.h"

namespace zentrox {
namespace {

/// The game's title on the account service.
constexpr std::string_view kTitleId = "ZNTRX";
constexpr std::string_view kGuidPrefs = "GUID";

// Builds 32 random hex digits in groups of 8, 4, 4, 4 and 12, which with four hyphens makes 36
// characters.
std::string NewGuid() {
    std::random_device source;
    // Both bounds are included, so the result indexes exactly the 16 characters of the digit
    // string.
    std::uniform_int_distribution<int> digit(0, 15);
    std::string guid;
    for (const int length : {8, 4, 4, 4, 12}) {
        if (!guid.empty()) {
            guid += '-';
        }
        for (int index = 0; index < length; ++index) {
            guid += "0123456789abcdef"[digit(source)];
        }
    }
    return guid;
}

}  // namespace

std::string PlayfabAccount::IdentifierId() {
    // An empty data folder skips the device lookup and leads to the stored identifier below.
    std::string id = Application::dataFolder().empty() ? "" : AccountService::DeviceId(Application::dataFolder());
    if (!id.empty()) {
        return id;
    }
    Log::Warning("The device's identifier could not be read");
    id = PlayerPrefs::GetString(kGuidPrefs);
    if (id.empty()) {
        id = NewGuid();
        // Saved and flushed before use, so the next start finds the same identifier. A fresh one
        // each time would make the device login, which creates missing accounts, open a new
        // account.
        PlayerPrefs::SetString(kGuidPrefs, id);
        PlayerPrefs::Flush();
    }
    return id;
}

std::string PlayfabAccount::savedRememberToken() { return FileUtil::Load(rememberTokenFile).value_or(""); }

// An empty token deletes the file, after which savedRememberToken reads as empty and Login goes by
// device.
void PlayfabAccount::SaveRememberToken(const std::string& token) {
    if (token.empty()) {
        FileUtil::Delete(rememberTokenFile);
    } else {
        FileUtil::Save(token, rememberTokenFile);
    }
}

void PlayfabAccount::Login() {
    const std::string userName = PlayerPrefsWrapper::GetString(usrnamePrefs);
    std::string token = savedRememberToken();
    // Trailing line breaks in the file are not part of the token: "abc\r\n" becomes "abc", and a
    // file of nothing but line breaks counts as no token.
    while (!token.empty() && (token.back() == '\n' || token.back() == '\r')) {
        token.pop_back();
    }
    // The user name is not sent with the token, but without a stored one the token is not tried.
    if (userName.empty() || token.empty()) {
        Login(IdentifierId());
        return;
    }
    // The password is never kept; a token that the service issued at the password login stands in for it.
    IsLoginError = false;
    if (!_service->HasTitleId()) {
        _service->SetTitleId(std::string(kTitleId));
    }
    // Advanced before the request goes out, so a later login makes both handlers of this one do
    // nothing.
    const int generation = ++_loginGeneration;
    _service->LoginWithRememberToken(
        {.titleId = _service->titleId(), .rememberToken = token},
        [this, generation](const services::LoginResult& result) {
            if (generation == _loginGeneration) {
                OnLoginSuccess(result);
            }
        },
        [this, generation](const services::ServiceError& error) {
            if (generation != _loginGeneration) {
                return;
            }
            // A token that was refused is deleted; after any other error, such as an unreachable
            // service, it is kept for the next start. Either way the device login follows, and
            // IsLoginError is left for that one to set.
            if (error.code == services::ErrorCode::InvalidCredentials) {
                SaveRememberToken("");
            }
            Login(IdentifierId());
        });
}

void PlayfabAccount::Login(const std::string& custom) {
    IsLoginError = false;
    if (!_service->HasTitleId()) {
        _service->SetTitleId(std::string(kTitleId));
    }
    // The identifier is the account's only credential, so it is never logged.
    Log::Info("Logging in by device");
    const int generation = ++_loginGeneration;
    _service->LoginWithDevice(
        {.titleId = _service->titleId(), .deviceId = custom, .createAccount = true},
        [this, generation](const services::LoginResult& result) {
            if (generation == _loginGeneration) {
                OnLoginSuccess(result);
            }
        },
        [this, generation](const services::ServiceError& error) {
            if (generation != _loginGeneration) {
                return;
            }
            PlayFabErrorHandler(error);
            IsLoginError = true;
        });
}

// Sends the request and nothing more: it neither advances _loginGeneration nor calls
// OnLoginSuccess, so whatever has to follow the login is up to onLogin.
void PlayfabAccount::LoginWithPassword(const std::string& userName, const std::string& password,
                                       std::function<void(const services::LoginResult&)> onLogin,
                                       std::function<void(const services::ServiceError&)> onError) {
    if (!_service->HasTitleId()) {
        _service->SetTitleId(std::string(kTitleId));
    }
    _service->LoginWithPassword(
        {.titleId = _service->titleId(), .userName = userName, .password = password, .issueRememberToken = true},
        std::move(onLogin), std::move(onError));
}

void PlayfabAccount::OnLoginSuccess(const services::LoginResult& result) {
    // Compared before playfabId is overwritten, or a change of account could not be seen. A
    // repeated login to the same account keeps its caches.
    if (!playfabId.empty() && playfabId != result.accountId) {
        ResetAccountState();
    }
    playfabId = result.accountId;
    _entityKey = result.entity;
    IsLoginError = false;
    Log::Info("Logged in:{0}", playfabId);

    // Read after the possible reset, which advances the counter itself; a value taken earlier
    // would make this login's own answer look outdated.
    const int generation = _loginGeneration;
    _service->GetAccountInfo(
        {},
        [this, generation](const services::AccountInfo& info) {
            if (generation == _loginGeneration) {
                OnAccountInfo(info);
            }
        },
        [](const services::ServiceError& error) { Log::Warning("{0}", error.message); });
    GetUserInventory();
    GetAdPlacements();
    GetStoreData(std::string(stagesStore));
    GetShopData();
    LoadUnlockData();
}

void PlayfabAccount::OnAccountInfo(const services::AccountInfo& info) {
    if (!info.email.empty()) {
        PlayerPrefsWrapper::SetString(emailPrefs, info.email);
    }
    // Together with a saved token, this stored name is what lets the next Login use the token.
    if (!info.userName.empty()) {
        PlayerPrefsWrapper::SetString(usrnamePrefs, info.userName);
    }
    if (!info.titleDisplayName) {
        return;
    }
    const std::string local = PlayerPrefsWrapper::GetString(prefsUserName);
    const std::string& remote = *info.titleDisplayName;
    // The local name wins when both exist: local "A" and remote "B" sends "A" to the service. The
    // remote name is taken over when there is no local one, and equal names need nothing.
    if (local.empty() && !remote.empty()) {
        PlayerPrefsWrapper::SetString(prefsUserName, remote);
    } else if (!local.empty() && local != remote) {
        _service->UpdateDisplayName(
            {.displayName = local},
            [](const services::UpdateDisplayNameResult& answer) {
                Log::Info("The display name is {0}", answer.displayName);
            },
            [](const services::ServiceError& error) { Log::Warning("{0}", error.report); });
    }
}

void PlayfabAccount::ResetAccountState() {
    ++_loginGeneration;  // what is still on its way for the earlier account is dropped
    accountValues.clear();
    // The counts go back to zero but the counters stay as entries of the queue.
    for (auto& [counter, count] : incrementQueue) {
        count = 0;
    }
    _getStatisticsQueue.clear();
    _updateStatisticsQueue.clear();
    _rankscore = -1;
    _rankMatchVersion = 0;
    // Blocks SetRankMatchScore until the new account's score has been read.
    _rankMatchScoreLoaded = false;
    _rankMatchScoreFailed = false;
    _prevBattle.reset();
    _serverBattle.reset();
    _winLoseLog = {};
    // Keeps WriteMatchRecords from storing this emptied log before the new account's own has been
    // read.
    _winLoseLogRead = false;
    _matchUnsent = false;
    _prevBattleChecked = false;
    ItemDictionary.clear();
    _stageClaims.clear();
    _inventoryLoaded = false;
    _creatures.clear();
    _gadgets.clear();
    unitParams.clear();
    _creatureFlags = {};
    // With no known balances, the first inventory of the next account is not mistaken for a gain
    // over the earlier one.
    moneyDictionary.clear();
    _itemGetInfo.reset();
    _systemSave = {};
    _systemDataGeted = false;
    _unlocked = {};
}

// An open session outranks IsLoginError, which a failed rename can also set; the error shows when
// there is no session.
LoginState PlayfabAccount::IsLogined() const {
    if (_service->IsLoggedIn()) {
        return LoginState::IsLogined;
    }
    return IsLoginError ? LoginState::HasError : LoginState::None;
}

// Finishes when the login attempt does, whatever its outcome; IsNetwrokFeaturesAvailable tells the
// result.
Routine PlayfabAccount::CheckNetwrokFeaturesAvailableExec(eNetworkFreatures /*feature*/) { co_await _owner.Login(); }

bool PlayfabAccount::IsNetwrokFeaturesAvailable(eNetworkFreatures /*feature*/) const {
    return IsLogined() == LoginState::IsLogined;
}

void PlayfabAccount::TryLogin(std::function<void()> callback) {
    // The coroutine is a static function because its parameters are copied into the coroutine's
    // frame, whereas the captures of a lambda would end with the lambda object.
    struct Runner {
        static Routine Run(Accounts* owner, std::function<void()> callback) {
            co_await owner->Login();
            // Runs after failed logins as well, so the callback has to check the session itself.
            // It is called without a test and must not be empty.
            callback();
        }
    };
    _owner.StartRoutine(Runner::Run(&_owner, std::move(callback)));
}

std::string PlayfabAccount::GetUserName(int /*index*/) const {
    return userNameCache.empty() ? PlayerPrefsWrapper::GetString(prefsUserName) : userNameCache;
}

void PlayfabAccount::SetUserName(int index, const std::string& value) {
    if (index != 0) {
        return;
    }
    // Stored locally before the service is asked, so the name outlasts a missing session or a
    // failed request; OnAccountInfo sends it after a later login if the names still differ.
    userNameCache = value;
    PlayerPrefsWrapper::SetString(prefsUserName, value);
    PlayerPrefsWrapper::Save();
    if (_service->IsLoggedIn()) {
        _service->UpdateDisplayName(
            {.displayName = value},
            [](const services::UpdateDisplayNameResult& answer) {
                Log::Info("The display name is {0}", answer.displayName);
            },
            [this](const services::ServiceError& error) {
                IsLoginError = true;
                PlayFabErrorHandler(error);
            });
    }
    NetworkTransportPhoton::SetUerName(value);
}

// Asks the service first and stores the name as the service returned it, so a refused name does
// not reach the prefs. The callback's last argument is false for Unavailable, when the service
// gave no verdict on the name.
void PlayfabAccount::TrySetUserName(const std::string& name, NameCallback callback) {
    _service->UpdateDisplayName(
        {.displayName = name},
        [callback](const services::UpdateDisplayNameResult& answer) {
            PlayerPrefsWrapper::SetString(prefsUserName, answer.displayName);
            if (callback) {
                callback(true, answer.displayName, true);
            }
        },
        [callback](const services::ServiceError& error) {
            if (callback) {
                callback(false, error.message, error.code != services::ErrorCode::Unavailable);
            }
        });
}

void PlayfabAccount::ResetPassward(const std::string& mail, ResultCallback callback) {
    // An empty argument falls back to the address that OnAccountInfo stored at an earlier login.
    const std::string address = mail.empty() ? PlayerPrefsWrapper::GetString(emailPrefs) : mail;
    // This can be called before any login has set the title id.
    if (!_service->HasTitleId()) {
        _service->SetTitleId(std::string(kTitleId));
    }
    _service->SendRecoveryMail(
        {.titleId = _service->titleId(), .email = address},
        [callback](const services::Empty&) {
            if (callback) {
                callback(true, "");
            }
        },
        [callback](const services::ServiceError& error) {
            if (callback) {
                callback(false, LinkFailure(error, false));
            }
        });
}

}  // namespace zentrox
