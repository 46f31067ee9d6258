#include "services/accounts/secrets.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <span>
#include <stdexcept>

#include <argon2.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "services/storage/account_store.h"

namespace zentrox::services {
namespace {

/// Appends the bytes to `text` as lower-case hexadecimal.
void AppendHex(std::string& text, const unsigned char* bytes, size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const size_t start = text.size();
    text.resize(start + count * 2);
    for (size_t i = 0; i < count; ++i) {
        text[start + 2 * i] = kDigits[bytes[i] >> 4];
        text[start + 2 * i + 1] = kDigits[bytes[i] & 15];
    }
}

std::string ToHex(const unsigned char* bytes, size_t count) {
    std::string text;
    AppendHex(text, bytes, count);
    return text;
}

/// Appends the digest of `text` to `out` in hexadecimal.
void AppendDigest(std::string& out, const EVP_MD* kind, std::string_view text) {
    // Each thread keeps one context for all its digests: making and freeing one for every hash cost two allocations
    // and more than the hash of a short token itself.
    struct Context {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        ~Context() { EVP_MD_CTX_free(context); }
    };
    thread_local const Context kept;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (kept.context == nullptr || EVP_DigestInit_ex2(kept.context, kind, nullptr) != 1 ||
        EVP_DigestUpdate(kept.context, text.data(), text.size()) != 1 ||
        EVP_DigestFinal_ex(kept.context, digest, &length) != 1) {
        throw std::runtime_error("digest failed");
    }
    AppendHex(out, digest, length);
}

const EVP_MD* Sha256() {
    // Fetched once: a digest named by `EVP_sha256()` is looked up in OpenSSL's providers, under their lock, on
    // every call, which cost as much as the hash of a short token itself.
    static const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> kSha256(EVP_MD_fetch(nullptr, "SHA256", nullptr),
                                                                         &EVP_MD_free);
    return kSha256 ? kSha256.get() : EVP_sha256();
}

/// Base64 without padding, as Argon2's encoded hashes write their salt and digest.
std::string ToBase64(const unsigned char* bytes, size_t count) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    uint32_t bits = 0;
    int held = 0;
    for (size_t i = 0; i < count; ++i) {
        bits = (bits << 8) | bytes[i];
        for (held += 8; held >= 6; held -= 6) {
            text += kDigits[(bits >> (held - 6)) & 63];
        }
    }
    if (held > 0) {
        text += kDigits[(bits << (6 - held)) & 63];
    }
    return text;
}

/// Random bytes are drawn from OpenSSL's generator this many at a time, by each thread for itself: a draw costs
/// about as much for these as for the 32 bytes of one token, and a device's sign-in takes three draws.
constexpr size_t kRandomReserveBytes = 4096;

void DrawRandom(unsigned char* bytes, size_t count) {
    if (RAND_bytes(bytes, static_cast<int>(count)) != 1) {
        throw std::runtime_error("the system has no random bytes to give");
    }
}

/// Counts the forks that made this process, from none in the first: a forked child finds it changed. Kept by a
/// handler of `fork` rather than asked of the system on every draw, which cost a call into the kernel each.
std::atomic<uint64_t>& ForkGeneration() {
    static std::atomic<uint64_t> generation = [] {
        pthread_atfork(nullptr, nullptr, [] { ForkGeneration().fetch_add(1); });
        return 1;
    }();
    return generation;
}

void FillRandom(std::span<unsigned char> bytes) {
    // Each byte is handed out once and wiped from the reserve as it goes. A process forked from this one starts
    // with a copy of the reserve, which it must not hand out again: it draws a reserve of its own.
    struct Reserve {
        std::array<unsigned char, kRandomReserveBytes> bytes{};
        size_t left = 0;
        uint64_t generation = 0;  ///< of the process that drew it
    };
    thread_local Reserve reserve;
    if (bytes.size() > kRandomReserveBytes / 4) {
        DrawRandom(bytes.data(), bytes.size());
        return;
    }
    const uint64_t generation = ForkGeneration().load(std::memory_order_relaxed);
    if (reserve.left < bytes.size() || reserve.generation != generation) {
        DrawRandom(reserve.bytes.data(), reserve.bytes.size());
        reserve.left = reserve.bytes.size();
        reserve.generation = generation;
    }
    unsigned char* taken = reserve.bytes.data() + reserve.left - bytes.size();
    std::copy_n(taken, bytes.size(), bytes.data());
    OPENSSL_cleanse(taken, bytes.size());
    reserve.left -= bytes.size();
}

constexpr size_t kSaltBytes = 16;
constexpr size_t kDigestBytes = 32;

}  // namespace

std::string RandomHex(size_t bytes) {
    constexpr size_t kOnStack = 64;
    std::array<unsigned char, kOnStack> small;
    std::vector<unsigned char> large(bytes > kOnStack ? bytes : 0);
    const std::span<unsigned char> random = bytes > kOnStack ? std::span(large) : std::span(small).first(bytes);
    FillRandom(random);
    return ToHex(random.data(), bytes);
}

namespace {

/// A session token's time, 48 bits of milliseconds (which last until the year 10889), begins its key in the store.
constexpr size_t kSessionTimeDigits = AccountStore::kSessionKeyTimeDigits;
constexpr size_t kSessionTokenDigits = 64;

}  // namespace

std::string SessionTimeDigits() {
    const auto nowMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    char time[kSessionTimeDigits + 1];
    std::snprintf(time, sizeof time, "%012llx", static_cast<unsigned long long>(nowMs) & 0xFFFFFFFFFFFFULL);
    return {time, kSessionTimeDigits};
}

std::string NewSessionToken() {
    std::array<unsigned char, (kSessionTokenDigits - kSessionTimeDigits) / 2> random;
    FillRandom(random);
    std::string token;
    token.reserve(kSessionTokenDigits);
    token.append(SessionTimeDigits());
    AppendHex(token, random.data(), random.size());
    return token;
}

std::string SessionKey(std::string_view token) {
    constexpr size_t kSha256Digits = 64;
    std::string key;
    key.reserve(kSessionTimeDigits + kSha256Digits);
    key.append(token.substr(0, kSessionTimeDigits));
    AppendDigest(key, Sha256(), token);
    return key;
}

std::string Sha256Hex(std::string_view text) {
    std::string hex;
    AppendDigest(hex, Sha256(), text);
    return hex;
}
std::string Md5Hex(std::string_view text) {
    std::string hex;
    AppendDigest(hex, EVP_md5(), text);
    return hex;
}

PasswordHasher::PasswordHasher(PasswordCost cost, int threads, size_t queueLimit)
    : _cost(cost), _queueLimit(queueLimit) {
    for (int i = 0; i < threads; ++i) {
        _threads.emplace_back([this] {
            for (;;) {
                std::function<void()> work;
                {
                    std::unique_lock lock(_mutex);
                    _wake.wait(lock, [&] { return _stopping || !_queue.empty(); });
                    if (_queue.empty()) {
                        return;
                    }
                    work = std::move(_queue.front());
                    _queue.pop_front();
                }
                work();
            }
        });
    }
}

PasswordHasher::~PasswordHasher() {
    {
        const std::scoped_lock lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& thread : _threads) {
        thread.join();
    }
}

std::optional<std::string> PasswordHasher::Run(std::function<std::string()> work) {
    auto task = std::make_shared<std::packaged_task<std::string()>>(std::move(work));
    std::future<std::string> result = task->get_future();
    {
        const std::scoped_lock lock(_mutex);
        if (_queue.size() >= _queueLimit || _stopping) {
            return std::nullopt;
        }
        _queue.emplace_back([task] { (*task)(); });
    }
    ++_taken;
    _wake.notify_one();
    return result.get();
}

std::optional<std::string> PasswordHasher::Hash(const std::string& password) {
    return Run([this, password] {
        std::array<unsigned char, kSaltBytes> salt;
        FillRandom(salt);
        const size_t length =
            argon2_encodedlen(_cost.passes, _cost.memoryKiB, _cost.lanes, kSaltBytes, kDigestBytes, Argon2_id);
        std::string encoded(length, '\0');
        if (argon2id_hash_encoded(_cost.passes, _cost.memoryKiB, _cost.lanes, password.data(), password.size(),
                                  salt.data(), kSaltBytes, kDigestBytes, encoded.data(), length) != ARGON2_OK) {
            throw std::runtime_error("Argon2id failed");
        }
        encoded.resize(encoded.find('\0'));
        return encoded;
    });
}

std::string PasswordHasher::Unmatchable() const {
    std::array<unsigned char, kSaltBytes> salt;
    std::array<unsigned char, kDigestBytes> digest;
    FillRandom(salt);
    FillRandom(digest);
    return "$argon2id$v=" + std::to_string(ARGON2_VERSION_NUMBER) + "$m=" + std::to_string(_cost.memoryKiB) +
           ",t=" + std::to_string(_cost.passes) + ",p=" + std::to_string(_cost.lanes) + "$" +
           ToBase64(salt.data(), salt.size()) + "$" + ToBase64(digest.data(), digest.size());
}

std::optional<bool> PasswordHasher::Verify(const std::string& encoded, const std::string& password) {
    const auto answer = Run([encoded, password] {
        return std::string(argon2id_verify(encoded.c_str(), password.data(), password.size()) == ARGON2_OK ? "1" : "0");
    });
    if (!answer) {
        return std::nullopt;
    }
    return *answer == "1";
}

}  // namespace zentrox::services
