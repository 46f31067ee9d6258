#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "services/accounts/http_page.h"
#include "services/accounts/recovery_texts.h"
#include "services/accounts/secrets.h"
#include "services/mail/mail_sender.h"
#include "services/protocol/account_protocol.h"
#include "services/storage/account_store.h"

namespace zentrox::services {

struct RecoveryOptions {
    /// How players reach this server, as http(s)://HOST[:PORT][/PREFIX]: the start of the mail's link.
    std::string publicUrl;
    int64_t tokenSeconds = 3600;
    /// Mails asked for within `windowSeconds`: per e-mail address, per account and per client address.
    int mailsPerAddress = 3;
    int mailsPerAccount = 3;
    int mailsPerPeer = 10;
    int64_t windowSeconds = 3600;
    /// Seconds since 1970; the system clock unless a test sets it.
    std::function<int64_t()> clock;
};

/// The recovery of a forgotten password: a mail with a link that holds a single-use token, and the page of this
/// server that the link opens, where the player sets a new password. Nothing it answers tells whether an address
/// has an account. Thread-safe.
class PasswordRecovery {
public:
    /// The page's path, which `Page` serves for GET and POST.
    static constexpr std::string_view kPagePath = "/reset-password";

    /// Throws `std::invalid_argument` for a public URL that cannot start a link.
    PasswordRecovery(AccountStore& store, PasswordHasher& hasher, MailSender& mail, RecoveryTexts texts,
                     RecoveryOptions options);

    /// Sends the recovery mail to the account of `email`, if there is one, in the account's language. The answer is
    /// the same whether or not there is: nothing, or `TooManyAttempts` past a limit.
    std::optional<ServiceError> RequestMail(const std::string& email, std::string_view peer);

    /// GET shows the form for the token of the query, POST sets the password that the form sends.
    PageReply Page(const PageRequest& request);

private:
    int64_t Now() const;
    PageReply Form(const std::string& token, const std::string& language, const std::string& problem, int status);
    PageReply Notice(const std::string& language, std::string_view key, int status);
    PageReply Html(const std::string& language, std::string_view titleKey, const std::string& content,
                   int status) const;
    std::string TokenLanguage(const std::string& tokenHash, const std::string& asked);

    AccountStore& _store;
    PasswordHasher& _hasher;
    MailSender& _mail;
    RecoveryTexts _texts;
    RecoveryOptions _options;
};

/// The fields of a query or of a form's body (application/x-www-form-urlencoded), decoded. A name that comes more
/// than once keeps its first value.
std::map<std::string, std::string> DecodeForm(std::string_view text);

}  // namespace zentrox::services
