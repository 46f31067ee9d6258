#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace zentrox::services {

/// How many of something each address may have the service make in an hour, new accounts or sessions: a bucket of
/// `perHour` that fills again at that rate, so that a client that signs in without end cannot fill the disk, while a
/// household or a school behind one address still signs in at once. An address counts by its network
/// (`ClientNetwork`: an IPv6 address by its first 64 bits, which one client holds whole).
/// Only what the server keeps in memory: servers that share a database each count their own. Thread-safe.
class AddressQuota {
public:
    /// `perHour` 0 leaves them without a cap.
    explicit AddressQuota(int perHour) : _perHour(perHour) {}

    /// Whether `address` may have one more made at `now` (seconds since 1970).
    bool May(std::string_view address, int64_t now);
    /// Counts one that `address` had made at `now`. The bucket may go below empty, as requests that were in flight at
    /// once all count, and then it takes that much longer to fill.
    void Spend(std::string_view address, int64_t now);

    /// The most addresses it keeps; past them it forgets the ones whose buckets are full again, which is what it
    /// knows of an address it never saw, and then others, a quarter of them at a time.
    static constexpr std::size_t kMostAddresses = 100'000;

private:
    struct Bucket {
        double left = 0;
        int64_t at = 0;  ///< when `left` was counted
    };
    double Refilled(const Bucket& bucket, int64_t now) const;
    void Forget(int64_t now);

    const int _perHour;
    std::mutex _mutex;
    std::unordered_map<std::string, Bucket> _buckets;  ///< by network; under `_mutex`
};

/// How many of something each address may have under way at once: the hashes of its password logins, which share the
/// service's few hash threads with every other player's. An address counts by its network, as above. Thread-safe.
class AddressSlots {
public:
    explicit AddressSlots(int perAddress) : _perAddress(perAddress) {}

    /// One of a network's slots, given back when it goes.
    class Held {
    public:
        Held(Held&& other) noexcept
            : _owner(std::exchange(other._owner, nullptr)), _network(std::move(other._network)) {}
        Held& operator=(Held&&) = delete;
        ~Held();

    private:
        friend class AddressSlots;
        Held(AddressSlots& owner, std::string network) : _owner(&owner), _network(std::move(network)) {}
        AddressSlots* _owner;
        std::string _network;
    };
    /// A slot of `address`'s network, or none while the network holds all of its own.
    std::optional<Held> Take(std::string_view address);

private:
    const int _perAddress;
    std::mutex _mutex;
    std::unordered_map<std::string, int> _held;  ///< by network, only those that hold one; under `_mutex`
};

}  // namespace zentrox::services
