#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "services/storage/account_store.h"

// The tokens of the recovery mails' links, and the limits on asking for them.
namespace zentrox::services {
namespace {

/// The time digits of a session made a day after those of `time`, as a session's key begins.
std::string DayAfter(const std::string& time) {
    constexpr uint64_t kDayMs = 86'400'000;
    uint64_t ms = 0;
    std::from_chars(time.data(), time.data() + time.size(), ms, 16);
    char digits[AccountStore::kSessionKeyTimeDigits + 1];
    std::snprintf(digits, sizeof digits, "%012llx", static_cast<unsigned long long>(ms + kDayMs) & 0xFFFFFFFFFFFFULL);
    return digits;
}

}  // namespace

bool AccountStore::TakeRecoveryRequest(const std::vector<std::pair<std::string, int>>& limits, int64_t since,
                                       int64_t now) {
    bool taken = true;
    InTransaction([&](SqlConnection& db) {
        if (_postgres) {
            // Requests at once would each count only what the others had not yet written, and all be taken: each
            // key is held until the transaction ends, in one order so that two never wait for each other.
            std::vector<std::string> keys;
            for (const auto& limit : limits) {
                keys.push_back(limit.first);
            }
            std::ranges::sort(keys);
            for (const std::string& key : keys) {
                db.Run("SELECT pg_advisory_xact_lock(hashtextextended($1, 0))", {key});
            }
        }
        for (const auto& [key, limit] : limits) {
            const auto count = db.Run(
                "SELECT COUNT(*) FROM recovery_requests WHERE limit_key = $1 AND requested_at >= $2", {key, since});
            if (AsInt(count[0][0]) >= limit) {
                taken = false;
                return;
            }
        }
        for (const auto& limit : limits) {
            db.Run("INSERT INTO recovery_requests (limit_key, requested_at) VALUES ($1, $2)", {limit.first, now});
        }
    });
    return taken;
}

void AccountStore::AddRecoveryToken(const std::string& tokenHash, const std::string& accountId, int64_t expires) {
    InWrite([&](SqlConnection& db) {
        db.Run("INSERT INTO recovery_tokens (token_hash, account_id, expires) VALUES ($1, $2, $3)",
               {tokenHash, accountId, expires});
    });
}

std::optional<std::string> AccountStore::RecoveryTokenAccount(const std::string& tokenHash, int64_t now) {
    std::optional<std::string> account;
    InRead([&](SqlConnection& db) {
        const auto rows =
            db.Run("SELECT account_id FROM recovery_tokens WHERE token_hash = $1 AND expires > $2", {tokenHash, now});
        if (!rows.empty()) {
            account = AsText(rows[0][0]);
        }
    });
    return account;
}

StoreOutcome AccountStore::ResetPassword(const std::string& tokenHash, int64_t now, const std::string& passwordHash,
                                         const std::string& sessionsUntil) {
    StoreOutcome outcome = StoreOutcome::NotFound;
    InTransaction([&](SqlConnection& db) {
        // Taking the token in the same step as the password lets two submissions of one link set it only once.
        const auto rows =
            db.Run("DELETE FROM recovery_tokens WHERE token_hash = $1 AND expires > $2 RETURNING account_id",
                   {tokenHash, now});
        if (rows.empty()) {
            return;
        }
        const std::string account = AsText(rows[0][0]);
        // The sessions are not looked for, which no index by account would find without a random page for every
        // sign-in: the account's row names the time up to which they end, and the sweep removes them as they expire.
        // That is the reset's time, or the latest that a session already made carries, so that none made before is
        // left by a clock that went back or by another server's that runs ahead.
        // A day ahead at most: the search goes down from there, where an older server's key, a hash alone, is as
        // rare as the keys of any day among its 2^48 ms.
        std::string until = sessionsUntil;
        const auto newest = db.Run(
            "SELECT substr(token_hash, 1, 12) FROM sessions WHERE token_hash < $1 AND length(token_hash) = 76 "
            "ORDER BY token_hash DESC LIMIT 1",
            {DayAfter(sessionsUntil)});
        if (!newest.empty()) {
            until = std::max(until, AsText(newest[0][0]));
        }
        if (db.Run("UPDATE accounts SET password_hash = $2, sessions_after = $3 WHERE id = $1 RETURNING id",
                   {account, passwordHash, until})
                .empty()) {
            return;
        }
        db.Run("DELETE FROM recovery_tokens WHERE account_id = $1", {account});
        db.Run("DELETE FROM remember_tokens WHERE account_id = $1", {account});
        outcome = StoreOutcome::Ok;
    });
    return outcome;
}

void AccountStore::DeleteExpiredRecovery(int64_t now, int64_t requestsSince) {
    InWrite([&](SqlConnection& db) {
        db.Run("DELETE FROM recovery_tokens WHERE expires <= $1", {now});
        db.Run("DELETE FROM recovery_requests WHERE requested_at < $1", {requestsSince});
    });
}

}  // namespace zentrox::services
