/*
 * Limits what a client network may have made per hour and what it may hold at once. The hourly
 * part keeps a bucket that is refilled by calculation when it is read, so no timer runs; asking
 * and spending are separate calls, each under the lock. The other part counts slots that are
 * returned when their holder is destroyed.
 */
#include "services/accounts/address_quota.h"

#include <algorithm>

#include "services/http/client_address.h"

namespace zentrox::services {

double AddressQuota::Refilled(const Bucket& bucket, int64_t now) const {
    // A clock that steps back counts as no time passed. At 10 per hour, 2 left and 30 minutes give
    // 7, and the result never exceeds 10.
    const double hours = static_cast<double>(std::max<int64_t>(0, now - bucket.at)) / 3600;
    return std::min<double>(_perHour, bucket.left + hours * _perHour);
}

bool AddressQuota::May(std::string_view address, int64_t now) {
    if (_perHour <= 0) {
        return true;
    }
    const std::scoped_lock lock(_mutex);
    const auto found = _buckets.find(ClientNetwork(address));
    return found == _buckets.end() || Refilled(found->second, now) >= 1;
}

void AddressQuota::Spend(std::string_view address, int64_t now) {
    if (_perHour <= 0) {
        return;
    }
    const std::scoped_lock lock(_mutex);
    // A new bucket starts full at `now`, so the refill below adds nothing and one is taken: 10
    // becomes 9.
    const auto [found, isNew] =
        _buckets.try_emplace(ClientNetwork(address), Bucket{.left = double(_perHour), .at = now});
    found->second = {.left = Refilled(found->second, now) - 1, .at = now};
    if (isNew && _buckets.size() > kMostAddresses) {
        Forget(now);
    }
}

void AddressQuota::Forget(int64_t now) {
    // Down to three quarters, so that an address never seen before costs a pass over them all only once in many.
    constexpr std::size_t kKept = kMostAddresses / 4 * 3;
    // Dropping a full bucket loses nothing, as an unknown network is treated as full.
    std::erase_if(_buckets, [&](const auto& entry) { return Refilled(entry.second, now) >= _perHour; });
    for (auto each = _buckets.begin(); _buckets.size() > kKept;) {
        each = _buckets.erase(each);
    }
}

std::optional<AddressSlots::Held> AddressSlots::Take(std::string_view address) {
    std::string network = ClientNetwork(address);
    const std::scoped_lock lock(_mutex);
    // `[]` adds a zero entry for a new network, which is removed again below if the cap lets it
    // hold none.
    int& held = _held[network];
    if (held >= _perAddress) {
        if (held == 0) {
            _held.erase(network);
        }
        return std::nullopt;
    }
    ++held;
    return Held(*this, std::move(network));
}

AddressSlots::Held::~Held() {
    // A moved-from holder has no owner and gives nothing back, so each slot is returned once. The
    // `AddressSlots` must outlive its holders.
    if (!_owner) {
        return;
    }
    const std::scoped_lock lock(_owner->_mutex);
    const auto found = _owner->_held.find(_network);
    if (found != _owner->_held.end() && --found->second <= 0) {
        _owner->_held.erase(found);
    }
}

}  // namespace zentrox::services
