/*
 * Admits connections by counting them under one lock; each ticket handed out undoes its count
 * through `Release` when destroyed.
 */
#include "services/http/connection_quota.h"

namespace zentrox::services {

std::unique_ptr<ConnectionQuota::Ticket> ConnectionQuota::Take(const std::string& address, bool exempt) {
    std::lock_guard lock(_mutex);
    if (_open >= _total) {
        return nullptr;
    }
    int& fromAddress = _byAddress[address];
    if (!exempt && fromAddress >= _perAddress) {
        // The lookup above inserted a zero entry, which a cap of 0 refuses at once.
        if (fromAddress == 0) {
            _byAddress.erase(address);
        }
        return nullptr;
    }
    // Exempt connections are counted here too, so `Release` can decrement without knowing which
    // they were.
    ++fromAddress;
    ++_open;
    return std::make_unique<Ticket>(shared_from_this(), address);
}

void ConnectionQuota::Release(const std::string& address) {
    std::lock_guard lock(_mutex);
    --_open;
    const auto found = _byAddress.find(address);
    if (found != _byAddress.end() && --found->second <= 0) {
        _byAddress.erase(found);
    }
}

int ConnectionQuota::open() const {
    std::lock_guard lock(_mutex);
    return _open;
}

}  // namespace zentrox::services
