#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zentrox::services {

/// Counts the connections that are open, per address and in all, against their caps. Thread-safe.
class ConnectionQuota : public std::enable_shared_from_this<ConnectionQuota> {
public:
    /// Gives its place back when it goes.
    class Ticket {
    public:
        Ticket(std::shared_ptr<ConnectionQuota> quota, std::string address)
            : _quota(std::move(quota)), _address(std::move(address)) {}
        ~Ticket() { _quota->Release(_address); }
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;

    private:
        std::shared_ptr<ConnectionQuota> _quota;
        std::string _address;
    };

    ConnectionQuota(int perAddress, int total) : _perAddress(perAddress), _total(total) {}

    /// A place for a connection from `address`, or null when the address or the whole has none left. A connection
    /// that is exempt counts only towards the whole.
    std::unique_ptr<Ticket> Take(const std::string& address, bool exempt);

    int open() const;

private:
    void Release(const std::string& address);

    const int _perAddress;
    const int _total;
    mutable std::mutex _mutex;
    std::unordered_map<std::string, int> _byAddress;  ///< under `_mutex`; addresses with none open are removed
    int _open = 0;                                    ///< under `_mutex`
};

}  // namespace zentrox::services
