#include <algorithm>

#include "services/accounts/account_handler.h"
#include "services/accounts/account_handler_checks.h"
#include "services/accounts/recovery_mail.h"
#include "services/http/client_address.h"
#include "services/protocol/account_json.h"

// Logins, sessions and the account itself.
namespace zentrox::services {

using namespace handler;

namespace {

ServiceError UserNameTaken() {
    return MakeError(ErrorCode::NameTaken, "Another account has this user name.",
                     {{"userName", {"is another account's"}}});
}

ServiceError AlreadyHasCredentials() {
    return MakeError(ErrorCode::NotAllowed, "This account has a user name and password already.");
}

}  // namespace

std::optional<ServiceError> AccountHandler::CheckSignIns(std::string_view peer, int64_t now) {
    // A session is kept for a day, and one client that signed a known device in again and again had made 20,000 in
    // 3 s here, 120 bytes of database each.
    if (!_signIns.May(peer, now)) {
        return MakeError(ErrorCode::TooManyAttempts,
                         "Many sign-ins came from this network in the last hour. Try again later.");
    }
    return std::nullopt;
}

std::variant<LoginResult, ServiceError> AccountHandler::StartSession(const std::string& accountId, bool created,
                                                                     bool issueRememberToken, std::string_view peer) {
    _signIns.Spend(peer, Now());
    LoginResult result{.accountId = accountId,
                       .sessionToken = NewSessionToken(),
                       .sessionExpiresAt = Now() + _options.sessionSeconds,
                       .entity = {.id = accountId, .type = "player"},
                       .newlyCreated = created,
                       .relayAddress = _options.relayAddress};
    _store.AddSession(SessionKey(result.sessionToken), accountId, result.sessionExpiresAt);
    if (issueRememberToken) {
        result.rememberToken = NewToken();
        _store.AddRememberToken(Sha256Hex(result.rememberToken), accountId, Now() + _options.rememberSeconds);
    }
    return result;
}

bool AccountHandler::SweepDue() {
    // Now and then, so that old sessions do not pile up.
    constexpr uint64_t kSignInsPerSweep = 256;
    return _deviceLogins.fetch_add(1, std::memory_order_relaxed) % kSignInsPerSweep == 0;
}

std::variant<AccountHandler::DeviceLogin, ServiceError> AccountHandler::PrepareDeviceLogin(
    const LoginWithDeviceRequest& request, std::string_view peer) {
    if (auto error = CheckTitle(request.titleId)) {
        return *error;
    }
    if (request.deviceId.size() < 8 || request.deviceId.size() > 100 || !IsPrintableAscii(request.deviceId)) {
        return Invalid("deviceId", "must be 8 to 100 printable characters");
    }
    std::string randomId = RandomHex(8);
    std::ranges::transform(randomId, randomId.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const int64_t now = Now();
    if (auto error = CheckSignIns(peer, now)) {
        return *error;
    }
    // A device never seen makes an account only while its address may make more; one already known signs in
    // either way.
    const bool create = request.createAccount && _newAccounts.May(peer, now);
    DeviceLogin login{.deviceHash = Sha256Hex(request.deviceId),
                      .create = create,
                      .creationWithheld = request.createAccount && !create,
                      .newId = create ? _store.NewAccountId(randomId) : randomId,
                      .now = now,
                      .peer = std::string(peer),
                      .result = {.sessionToken = NewSessionToken(),
                                 .sessionExpiresAt = now + _options.sessionSeconds,
                                 .relayAddress = _options.relayAddress}};
    return login;
}

std::variant<LoginResult, ServiceError> AccountHandler::FinishDeviceLogin(
    LoginResult result, const std::optional<std::pair<std::string, bool>>& account, bool creationWithheld,
    std::string_view peer, int64_t now) {
    if (!account) {
        if (creationWithheld) {
            return MakeError(ErrorCode::TooManyAttempts,
                             "Many new accounts were made from this network in the last hour. Try again later.");
        }
        return MakeError(ErrorCode::NotFound, "No account has this device.");
    }
    if (account->second) {
        _newAccounts.Spend(peer, now);
    }
    _signIns.Spend(peer, now);
    result.accountId = account->first;
    result.entity = {.id = account->first, .type = "player"};
    result.newlyCreated = account->second;
    return result;
}

std::variant<LoginResult, ServiceError> AccountHandler::LoginWithDevice(Context& context,
                                                                        const LoginWithDeviceRequest& request) {
    auto prepared = PrepareDeviceLogin(request, context.peer);
    if (auto* refusal = std::get_if<ServiceError>(&prepared)) {
        return std::move(*refusal);
    }
    auto& login = std::get<DeviceLogin>(prepared);
    if (_sweepPending.exchange(false) || SweepDue()) {
        _store.DeleteExpired(login.now);
    }
    const auto account = _store.DeviceAccount(
        login.deviceHash, login.create, login.newId, login.now, _content.startingCurrency,
        AccountStore::NewSession{SessionKey(login.result.sessionToken), login.result.sessionExpiresAt});
    return FinishDeviceLogin(std::move(login.result), account, login.creationWithheld, login.peer, login.now);
}

bool AccountHandler::Post(std::string_view route, std::string_view body, std::string_view peer,
                          const std::function<void(HandlerReply)>& done) {
    static constexpr std::string_view kPosted = "/v1/LoginWithDevice";
    // A sign-in's body is a few hundred bytes. A larger one is read on a worker, as the thread that called may
    // serve other connections, which must not wait while a stranger's megabytes are read.
    constexpr size_t kMostPostedBytes = 4096;
    if (route != kPosted || body.size() > kMostPostedBytes || !_storePosts) {
        return false;
    }
    if (SweepDue() && !_store.PostDeleteExpired(Now())) {
        // A store that takes no write without a waiting thread has a worker make the sweep, with this sign-in.
        _sweepPending = true;
        return false;
    }
    try {
        LoginWithDeviceRequest request;
        ServiceError error;
        if (!Decode(body, request, error)) {
            done(Refusal(error));
            return true;
        }
        auto prepared = PrepareDeviceLogin(request, peer);
        if (const auto* refusal = std::get_if<ServiceError>(&prepared)) {
            done(Refusal(*refusal));
            return true;
        }
        auto& login = std::get<DeviceLogin>(prepared);
        std::string sessionKey = SessionKey(login.result.sessionToken);
        const int64_t expires = login.result.sessionExpiresAt;
        const bool posted = _store.PostDeviceAccount(
            std::move(login.deviceHash), login.create, std::move(login.newId), login.now, _content.startingCurrency,
            AccountStore::NewSession{std::move(sessionKey), expires},
            [this, result = std::move(login.result), withheld = login.creationWithheld, peer = std::move(login.peer),
             now = login.now, done](AccountStore::DeviceAccountOutcome outcome) mutable {
                if (outcome.failure) {
                    return done(Failed(kPosted, outcome.failure));
                }
                done(Reply(FinishDeviceLogin(std::move(result), outcome.account, withheld, peer, now)));
            });
        if (!posted) {
            // A store that cannot take writes without a waiting thread never will: a worker answers from now on.
            _storePosts = false;
            return false;
        }
    } catch (...) {
        done(Failed(kPosted, std::current_exception()));
    }
    return true;
}

std::variant<LoginResult, ServiceError> AccountHandler::PasswordLogin(Context& context,
                                                                      const std::optional<AccountRow>& account,
                                                                      const std::string& loginKey,
                                                                      const std::string& password,
                                                                      bool issueRememberToken) {
    // Tries are counted before the password is checked, each in one statement, so that guesses sent at once are
    // all counted; a right password takes its tries back. One account is throttled per address, so that a
    // stranger's guesses slow down the stranger and not the owner elsewhere; an IPv6 address counts by its network,
    // from which its holder may draw a new address for every guess.
    const std::string network = ClientNetwork(context.peer);
    const std::string addressKey = "address:" + network;
    const std::string pairKey = loginKey + "|" + network;
    const auto limit = [&](int freeTries) {
        return AccountStore::TryLimit{.freeTries = freeTries,
                                      .windowSeconds = _options.failureWindowSeconds,
                                      .slowerEachSeconds = _options.slowerEachSeconds,
                                      .slowestSeconds = _options.slowestSeconds};
    };
    const int64_t now = Now();
    if (auto error = CheckSignIns(context.peer, now)) {
        return *error;
    }
    const std::optional<AddressSlots::Held> hashing = _hashing.Take(context.peer);
    if (!hashing) {
        return MakeError(ErrorCode::TooManyAttempts,
                         "Another login from here is being checked; try again in a moment.");
    }
    if (!_store.TakeTry(addressKey, now, limit(_options.failuresPerAddress))) {
        return MakeError(ErrorCode::TooManyAttempts, "Too many failed logins from here; try again in a while.");
    }
    if (!_store.TakeTry(pairKey, now, limit(_options.failuresPerAccount))) {
        _store.ReturnTry(addressKey);
        return MakeError(ErrorCode::TooManyAttempts, "Too many failed logins; try again in a while.");
    }
    const bool hasPassword = account && !account->passwordHash.empty();
    const auto matches = _hasher.Verify(hasPassword ? account->passwordHash : _dummyHash, password);
    if (!matches) {
        _store.ReturnTry(addressKey);
        _store.ReturnTry(pairKey);
        return MakeError(ErrorCode::TooManyAttempts, "The service is busy; try again in a moment.");
    }
    if (!hasPassword || !*matches) {
        return MakeError(ErrorCode::InvalidCredentials, "The user name or the password is wrong.");
    }
    _store.ReturnTry(addressKey);
    _store.ClearTries(pairKey);
    return StartSession(account->id, false, issueRememberToken, context.peer);
}

std::variant<LoginResult, ServiceError> AccountHandler::LoginWithPassword(Context& context,
                                                                          const LoginWithPasswordRequest& request) {
    if (auto error = CheckTitle(request.titleId)) {
        return *error;
    }
    if (request.userName.empty() || request.userName.size() > 100 || request.password.size() > 100) {
        return MakeError(ErrorCode::InvalidCredentials, "The user name or the password is wrong.");
    }
    std::string key = request.userName;
    std::ranges::transform(key, key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto account = _store.AccountByUserName(request.userName);
    return PasswordLogin(context, account, account ? "account:" + account->id : "user:" + key, request.password,
                         request.issueRememberToken);
}

std::variant<LoginResult, ServiceError> AccountHandler::LoginWithEmail(Context& context,
                                                                       const LoginWithEmailRequest& request) {
    if (auto error = CheckTitle(request.titleId)) {
        return *error;
    }
    if (request.email.empty() || request.email.size() > 100 || request.password.size() > 100) {
        return MakeError(ErrorCode::InvalidCredentials, "The e-mail or the password is wrong.");
    }
    std::string key = request.email;
    std::ranges::transform(key, key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto account = _store.AccountByEmail(request.email);
    return PasswordLogin(context, account, account ? "account:" + account->id : "mail:" + key, request.password,
                         request.issueRememberToken);
}

std::variant<LoginResult, ServiceError> AccountHandler::LoginWithRememberToken(
    Context& context, const LoginWithRememberTokenRequest& request) {
    if (auto error = CheckTitle(request.titleId)) {
        return *error;
    }
    if (auto error = CheckSignIns(context.peer, Now())) {
        return *error;
    }
    const auto account = request.rememberToken.size() == 64
                             ? _store.RememberTokenAccount(Sha256Hex(request.rememberToken), Now())
                             : std::nullopt;
    if (!account) {
        return MakeError(ErrorCode::InvalidCredentials, "The token is unknown, revoked or expired.");
    }
    return StartSession(*account, false, false, context.peer);
}

std::variant<Empty, ServiceError> AccountHandler::RevokeRememberToken(Context&,
                                                                      const RevokeRememberTokenRequest& request) {
    if (request.rememberToken.size() == 64) {
        _store.DeleteRememberToken(Sha256Hex(request.rememberToken));
    }
    return Empty{};
}

std::variant<AccountInfo, ServiceError> AccountHandler::GetAccountInfo(Context& context,
                                                                       const GetAccountInfoRequest& request) {
    std::optional<AccountRow> account;
    if (!request.accountId.empty()) {
        account = _store.AccountById(request.accountId);
    } else if (!request.userName.empty()) {
        account = _store.AccountByUserName(request.userName);
        // A login name is found only by its own account: to anyone else, whether it exists is no answer to give.
        if (account && account->id != context.accountId) {
            account.reset();
        }
    } else {
        account = _store.AccountById(context.accountId);
    }
    if (!account) {
        return MakeError(ErrorCode::NotFound, "No account has this id or user name.");
    }
    AccountInfo info{.accountId = account->id, .titleDisplayName = account->displayName.value_or("")};
    // Another account shows only what boards and rooms show of it: its login name is half of what logs in as it.
    if (account->id == context.accountId) {
        info.userName = account->userName;
        info.email = account->email;
        info.created = account->created;
    }
    return info;
}

std::variant<UpdateDisplayNameResult, ServiceError> AccountHandler::UpdateDisplayName(
    Context& context, const UpdateDisplayNameRequest& request) {
    const int length = CountCharacters(request.displayName);
    const bool blank = std::ranges::all_of(request.displayName, [](char c) { return c == ' '; });
    if (length < 3 || length > 25 || blank) {
        return Invalid("displayName", "must be 3 to 25 characters, not all blank", ErrorCode::InvalidName);
    }
    switch (_store.SetDisplayName(context.accountId, request.displayName)) {
        case StoreOutcome::Ok:
            return UpdateDisplayNameResult{.displayName = request.displayName};
        case StoreOutcome::NameTaken:
            return MakeError(ErrorCode::NameTaken, "Another player has this name.",
                             {{"displayName", {"is another player's"}}});
        default:
            return MakeError(ErrorCode::NotFound, "The session's account is gone.");
    }
}

std::variant<AddUserNamePasswordResult, ServiceError> AccountHandler::AddUserNamePassword(
    Context& context, const AddUserNamePasswordRequest& request) {
    if (auto error = CheckUserName(request.userName)) {
        return *error;
    }
    if (auto error = CheckEmail(request.email)) {
        return *error;
    }
    if (auto error = CheckPassword(request.password)) {
        return *error;
    }
    // What would refuse it is looked at before the hash, which costs the threads that every password login shares:
    // an account that sent the same credentials again and again had them hash for it without end. The store checks
    // again as it writes.
    const auto account = _store.AccountById(context.accountId);
    if (!account) {
        return MakeError(ErrorCode::NotFound, "The session's account is gone.");
    }
    if (!account->userName.empty()) {
        return AlreadyHasCredentials();
    }
    if (_store.AccountByUserName(request.userName)) {
        return UserNameTaken();
    }
    // Sent at once, they all pass those checks before any is stored. Each takes its address's share of the hash
    // threads, as a login does, so that one is hashed and stored while the others are refused or come after it and
    // find it.
    const std::optional<AddressSlots::Held> hashing = _hashing.Take(context.peer);
    if (!hashing) {
        return MakeError(ErrorCode::TooManyAttempts,
                         "Another password from here is being hashed; try again in a moment.");
    }
    const auto hash = _hasher.Hash(request.password);
    if (!hash) {
        return MakeError(ErrorCode::TooManyAttempts, "The service is busy; try again in a moment.");
    }
    switch (_store.SetCredentials(context.accountId, request.userName, request.email, *hash)) {
        case StoreOutcome::Ok:
            return AddUserNamePasswordResult{.userName = request.userName};
        case StoreOutcome::NameTaken:
            return UserNameTaken();
        case StoreOutcome::AlreadyOwned:
            return AlreadyHasCredentials();
        default:
            return MakeError(ErrorCode::NotFound, "The session's account is gone.");
    }
}

std::variant<Empty, ServiceError> AccountHandler::SendRecoveryMail(Context& context,
                                                                   const SendRecoveryMailRequest& request) {
    if (auto error = CheckTitle(request.titleId)) {
        return *error;
    }
    if (auto error = CheckEmail(request.email)) {
        return *error;
    }
    // A server without a mail server tells the player plainly that no mail goes out.
    if (!_recovery) {
        return MakeError(ErrorCode::NotSupported, "This service sends no mail; its operators can reset a password.");
    }
    if (auto error = _recovery->RequestMail(request.email, context.peer)) {
        return *error;
    }
    return Empty{};
}

std::variant<PlayerProfile, ServiceError> AccountHandler::GetPlayerProfile(Context&,
                                                                           const GetPlayerProfileRequest& request) {
    const auto account = _store.AccountById(request.accountId);
    if (!account) {
        return MakeError(ErrorCode::NotFound, "No player has this id.");
    }
    return PlayerProfile{.accountId = account->id, .displayName = account->displayName.value_or("")};
}

std::variant<Empty, ServiceError> AccountHandler::SetProfileLanguage(Context& context,
                                                                     const SetProfileLanguageRequest& request) {
    if (request.entity.id != context.accountId) {
        return MakeError(ErrorCode::NotAllowed, "A session sets only its own profile.");
    }
    if (!kLanguages.contains(request.language)) {
        return Invalid("language", "must be one of en, ja, zh-Hans, zh-Hant, ru, ko");
    }
    _store.SetLanguage(context.accountId, request.language);
    return Empty{};
}

}  // namespace zentrox::services
