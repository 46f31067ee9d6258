#include <algorithm>

#include "services/accounts/account_handler.h"
#include "services/accounts/account_handler_checks.h"
#include "services/protocol/account_json.h"

// Logins, sessions and the account itself.
namespace zentrox::services {

using namespace handler;

std::variant<LoginResult, ServiceError> AccountHandler::StartSession(const std::string& accountId, bool created,
                                                                     bool issueRememberToken) {
    LoginResult result{.accountId = accountId,
                       .sessionToken = NewToken(),
                       .sessionExpiresAt = Now() + _options.sessionSeconds,
                       .entity = {.id = accountId, .type = "player"},
                       .newlyCreated = created,
                       .relayAddress = _options.relayAddress};
    _store.AddSession(Sha256Hex(result.sessionToken), accountId, result.sessionExpiresAt);
    if (issueRememberToken) {
        result.rememberToken = NewToken();
        _store.AddRememberToken(Sha256Hex(result.rememberToken), accountId, Now() + _options.rememberSeconds);
    }
    return result;
}

std::variant<LoginResult, ServiceError> AccountHandler::LoginWithDevice(Context&,
                                                                        const LoginWithDeviceRequest& request) {
    if (auto error = CheckTitle(request.titleId)) {
        return *error;
    }
    if (request.deviceId.size() < 8 || request.deviceId.size() > 100 || !IsPrintableAscii(request.deviceId)) {
        return Invalid("deviceId", "must be 8 to 100 printable characters");
    }
    std::string newId = RandomHex(8);
    std::ranges::transform(newId, newId.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (RandomHex(1) == "00") {
        _store.DeleteExpired(Now());  // now and then, so that old sessions do not pile up
    }
    LoginResult result{.sessionToken = NewToken(),
                       .sessionExpiresAt = Now() + _options.sessionSeconds,
                       .relayAddress = _options.relayAddress};
    const auto account = _store.DeviceAccount(
        Sha256Hex(request.deviceId), request.createAccount, newId, Now(), _content.startingCurrency,
        AccountStore::NewSession{Sha256Hex(result.sessionToken), result.sessionExpiresAt});
    if (!account) {
        return MakeError(ErrorCode::NotFound, "No account has this device.");
    }
    result.accountId = account->first;
    result.entity = {.id = account->first, .type = "player"};
    result.newlyCreated = account->second;
    return result;
}

std::variant<LoginResult, ServiceError> AccountHandler::PasswordLogin(Context& context,
                                                                      const std::optional<AccountRow>& account,
                                                                      const std::string& failureKey,
                                                                      const std::string& password,
                                                                      bool issueRememberToken) {
    const std::string addressKey = "address:" + std::string(context.peer);
    const int64_t since = Now() - _options.failureWindowSeconds;
    if (_store.CountFailures(failureKey, since) >= _options.failuresPerAccount ||
        _store.CountFailures(addressKey, since) >= _options.failuresPerAddress) {
        return MakeError(ErrorCode::TooManyAttempts, "Too many failed logins; try again in a few minutes.");
    }
    const bool hasPassword = account && !account->passwordHash.empty();
    const auto matches = _hasher.Verify(hasPassword ? account->passwordHash : _dummyHash, password);
    if (!matches) {
        return MakeError(ErrorCode::TooManyAttempts, "The service is busy; try again in a moment.");
    }
    if (!hasPassword || !*matches) {
        _store.AddFailure(failureKey, Now());
        _store.AddFailure(addressKey, Now());
        return MakeError(ErrorCode::InvalidCredentials, "The user name or the password is wrong.");
    }
    _store.ClearFailures(failureKey);
    return StartSession(account->id, false, issueRememberToken);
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
    return PasswordLogin(context, _store.AccountByUserName(request.userName), "user:" + key, request.password,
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
    return PasswordLogin(context, account, account ? "user:" + account->userName : "mail:" + key, request.password,
                         request.issueRememberToken);
}

std::variant<LoginResult, ServiceError> AccountHandler::LoginWithRememberToken(
    Context&, const LoginWithRememberTokenRequest& request) {
    if (auto error = CheckTitle(request.titleId)) {
        return *error;
    }
    const auto account = request.rememberToken.size() == 64
                             ? _store.RememberTokenAccount(Sha256Hex(request.rememberToken), Now())
                             : std::nullopt;
    if (!account) {
        return MakeError(ErrorCode::InvalidCredentials, "The token is unknown, revoked or expired.");
    }
    return StartSession(*account, false, false);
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
    } else {
        account = _store.AccountById(context.accountId);
    }
    if (!account) {
        return MakeError(ErrorCode::NotFound, "No account has this id or user name.");
    }
    AccountInfo info{.accountId = account->id,
                     .userName = account->userName,
                     .titleDisplayName = account->displayName.value_or(""),
                     .created = account->created};
    // Only the account's own session learns its e-mail.
    if (account->id == context.accountId) {
        info.email = account->email;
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
    const auto hash = _hasher.Hash(request.password);
    if (!hash) {
        return MakeError(ErrorCode::TooManyAttempts, "The service is busy; try again in a moment.");
    }
    switch (_store.SetCredentials(context.accountId, request.userName, request.email, *hash)) {
        case StoreOutcome::Ok:
            return AddUserNamePasswordResult{.userName = request.userName};
        case StoreOutcome::NameTaken:
            return MakeError(ErrorCode::NameTaken, "Another account has this user name.",
                             {{"userName", {"is another account's"}}});
        case StoreOutcome::AlreadyOwned:
            return MakeError(ErrorCode::NotAllowed, "This account has a user name and password already.");
        default:
            return MakeError(ErrorCode::NotFound, "The session's account is gone.");
    }
}

std::variant<Empty, ServiceError> AccountHandler::SendRecoveryMail(Context&, const SendRecoveryMailRequest& request) {
    if (auto error = CheckTitle(request.titleId)) {
        return *error;
    }
    if (auto error = CheckEmail(request.email)) {
        return *error;
    }
    // TODO(online): a mail sender. Until there is one, the player is told plainly that no mail went out.
    return MakeError(ErrorCode::NotSupported, "This service sends no mail yet; the operators can reset a password.");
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
