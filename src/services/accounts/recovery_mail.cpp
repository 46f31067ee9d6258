#include "services/accounts/recovery_mail.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "services/http/client_address.h"
#include "services/protocol/account_json.h"

// The recovery mail: its limits, its token and its text.
namespace zentrox::services {
namespace {

std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// The accounts of one address that a mail names; a stranger's accounts made on the address cannot make it longer.
constexpr int kMostAccountsPerMail = 10;

std::string ReplaceLink(std::string text, const std::string& link) {
    constexpr std::string_view kLink = "{link}";
    if (const auto at = text.find(kLink); at != std::string::npos) {
        text.replace(at, kLink.size(), link);
    } else {
        text += "\n" + link + "\n";
    }
    return text;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::map<std::string, std::string> DecodeForm(std::string_view text) {
    const auto decode = [](std::string_view part) {
        std::string decoded;
        for (size_t i = 0; i < part.size(); ++i) {
            if (part[i] == '+') {
                decoded += ' ';
            } else if (part[i] == '%' && i + 2 < part.size() && HexValue(part[i + 1]) >= 0 &&
                       HexValue(part[i + 2]) >= 0) {
                decoded += static_cast<char>(HexValue(part[i + 1]) * 16 + HexValue(part[i + 2]));
                i += 2;
            } else {
                decoded += part[i];
            }
        }
        return decoded;
    };
    std::map<std::string, std::string> fields;
    while (!text.empty()) {
        const size_t end = std::min(text.find('&'), text.size());
        const std::string_view pair = text.substr(0, end);
        const size_t equals = std::min(pair.find('='), pair.size());
        fields.emplace(decode(pair.substr(0, equals)), decode(pair.substr(std::min(equals + 1, pair.size()))));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return fields;
}

PasswordRecovery::PasswordRecovery(AccountStore& store, PasswordHasher& hasher, MailSender& mail, RecoveryTexts texts,
                                   RecoveryOptions options)
    : _store(store), _hasher(hasher), _mail(mail), _texts(std::move(texts)), _options(std::move(options)) {
    while (_options.publicUrl.ends_with('/')) {
        _options.publicUrl.pop_back();
    }
    const std::string& url = _options.publicUrl;
    const bool schemed = url.starts_with("http://") || url.starts_with("https://");
    const bool plain = std::ranges::none_of(url, [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F ||
               std::string_view("?#\"'<>\\").find(c) != std::string_view::npos;
    });
    if (!schemed || !plain || url.size() > 200) {
        throw std::invalid_argument("--public-url takes http(s)://HOST[:PORT][/PATH], not " + url);
    }
}

int64_t PasswordRecovery::Now() const {
    if (_options.clock) {
        return _options.clock();
    }
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::optional<ServiceError> PasswordRecovery::RequestMail(const std::string& email, std::string_view peer) {
    const int64_t now = Now();
    _store.DeleteExpiredRecovery(now, now - _options.windowSeconds);
    // The address is counted whether or not it has an account, so that the limit tells nothing either. An address
    // has at most the mails of its accounts, so an account's limit never comes first. Several accounts may share
    // an address, a player's on two devices: one mail reaches them all, each named with a link of its own.
    std::vector<AccountRow> accounts = _store.AccountsByEmail(email, kMostAccountsPerMail);
    std::erase_if(accounts, [](const AccountRow& account) { return account.passwordHash.empty(); });
    std::vector<std::pair<std::string, int>> limits = {{"mail:" + Lower(email), _options.mailsPerAddress},
                                                       {"peer:" + ClientNetwork(peer), _options.mailsPerPeer}};
    for (const AccountRow& account : accounts) {
        limits.emplace_back("account:" + account.id, _options.mailsPerAccount);
    }
    if (!_store.TakeRecoveryRequest(limits, now - _options.windowSeconds, now)) {
        return MakeError(ErrorCode::TooManyAttempts, "Too many recovery mails were asked for; try again in an hour.");
    }
    if (accounts.empty()) {
        return std::nullopt;
    }
    const std::string& language = accounts.front().language;
    std::string links;
    for (const AccountRow& account : accounts) {
        const std::string token = NewToken();
        _store.AddRecoveryToken(Sha256Hex(token), account.id, now + _options.tokenSeconds);
        // The language goes along for a link that has expired, whose token no longer names the account.
        const std::string link =
            _options.publicUrl + std::string(kPagePath) + "?token=" + token + "&lang=" + account.language;
        if (accounts.size() == 1) {
            links = link;
        } else {
            links += (links.empty() ? "" : "\n") + account.userName + ": " + link;
        }
    }
    if (!_mail.Post({.to = accounts.front().email,
                     .subject = _texts.Text("MAIL_SUBJECT", language),
                     .text = ReplaceLink(_texts.Text("MAIL_BODY", language), links)})) {
        std::fprintf(stderr, "mail: a recovery mail was dropped: the queue is full or the address is not plain\n");
    }
    return std::nullopt;
}

}  // namespace zentrox::services
