#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zentrox::services {

/// `bytes` random bytes from the system's generator, as lower-case hexadecimal.
std::string RandomHex(size_t bytes);
/// A remember token: 256 random bits.
inline std::string NewToken() { return RandomHex(32); }
/// A session token: the time it was made, in 12 hexadecimal digits of milliseconds, and 208 random bits; 64 digits,
/// as other tokens.
std::string NewSessionToken();
/// The digits of time that a session token made now begins with, which its key keeps.
std::string SessionTimeDigits();
/// What is stored of a session token: its time, then its SHA-256. A new session's row thus goes to the end of its
/// table, onto a page that the other sessions of its transaction write too, rather than onto a random one.
std::string SessionKey(std::string_view token);
/// What is stored of a token or a device id.
std::string Sha256Hex(std::string_view text);
/// MD5 of the UTF-8 bytes, as 32 lower-case hexadecimal digits: the digest the game compares its regulation with.
std::string Md5Hex(std::string_view text);

/// The cost of an Argon2id hash.
struct PasswordCost {
    uint32_t memoryKiB = 19 * 1024;
    uint32_t passes = 2;
    uint32_t lanes = 1;
};

/// Hashes and checks passwords with Argon2id on threads of its own, so that a hash never holds up the threads that
/// serve other requests. At most `queueLimit` hashes wait; past that a request is refused at once.
class PasswordHasher {
public:
    explicit PasswordHasher(PasswordCost cost = {}, int threads = 2, size_t queueLimit = 64);
    ~PasswordHasher();

    /// The encoded hash, with its salt and cost; none when the queue is full.
    std::optional<std::string> Hash(const std::string& password);
    /// Whether the password matches an encoded hash; none when the queue is full.
    std::optional<bool> Verify(const std::string& encoded, const std::string& password);
    /// An encoded hash of this cost that no password matches: a random salt and digest, made without hashing.
    /// Checking a password against it costs what checking against a real one does.
    std::string Unmatchable() const;
    /// How many hashes and checks it has taken on.
    uint64_t taken() const { return _taken; }

private:
    std::optional<std::string> Run(std::function<std::string()> work);

    PasswordCost _cost;
    size_t _queueLimit;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _queue;
    bool _stopping = false;
    std::atomic<uint64_t> _taken = 0;
    std::vector<std::thread> _threads;
};

}  // namespace zentrox::services
