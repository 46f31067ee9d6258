#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentrox::services {

/// Where each device's row lies in SQLite's devices' table, by the device's key, in memory.
///
/// The table keeps its rows in the order they came, numbered by their position: a new device's row goes onto the
/// table's last page, which the other sign-ins of its transaction write too. Kept in a tree by the device's key, a
/// SHA-256, each new device's row had landed on a page of that tree at random, one page more for the log, its copies
/// and its syncs at every sign-in: 11.1 us of the 19.8 that a sign-in cost SQLite on a database of 663,692 accounts.
/// This index finds the row's position instead; its caller reads the row at that position and compares its key.
///
/// A slot holds the first 8 bytes of a key and its position, 16 bytes, in a table at most 70% full: 23 to 46 bytes a
/// device, 32 MB for a million. A key's slot comes from those bytes mixed with a seed drawn for each index, so that
/// keys that a client ground to share their first bytes' slot share it only here and not in every server.
/// Not thread-safe.
class DeviceIndex {
public:
    DeviceIndex();

    /// Adds `key`'s row at `position`, which is greater than zero.
    void Add(std::string_view key, int64_t position);
    /// Calls `row(position)` for the position of every row added with the same first 8 bytes as `key` until it
    /// returns true; gives whether one did.
    template <class F>
    bool Find(std::string_view key, F&& row) const {
        const uint64_t prefix = Prefix(key);
        for (size_t slot = Home(prefix);; slot = (slot + 1) & (_slots.size() - 1)) {
            const Slot& held = _slots[slot];
            if (held.position == 0) {
                return false;
            }
            if (held.prefix == prefix && row(held.position)) {
                return true;
            }
        }
    }
    size_t size() const { return _count; }

private:
    struct Slot {
        uint64_t prefix = 0;
        int64_t position = 0;  ///< 0: empty
    };
    static uint64_t Prefix(std::string_view key);
    size_t Home(uint64_t prefix) const;
    void Place(uint64_t prefix, int64_t position);

    std::vector<Slot> _slots;
    size_t _count = 0;
    uint64_t _seed;
};

/// The devices' rows as a SQLite writer's transaction sees them, used by that transaction alone: the committed rows,
/// which it reads into `index` before it adds any (another server may share the file), and those that it added. A
/// row that the transaction added and then undid in a savepoint stays in `added`, and its position is not given
/// again in that transaction: a found row's key is always compared, so such an entry finds nothing.
struct KnownDevices {
    DeviceIndex index;
    int64_t through = 0;    ///< every committed row up to this position is in `index`
    bool caughtUp = false;  ///< whether the transaction under way has read the rows committed before it
    std::vector<std::pair<std::string, int64_t>> added;  ///< key and position of each row that it added
    /// As a transaction begins: what the one before added is read again, if it was committed.
    void Begin() {
        caughtUp = false;
        added.clear();
    }
    /// Where the transaction under way, caught up, adds its next row: past every row there is.
    int64_t NextPosition() const { return std::max(through, added.empty() ? 0 : added.back().second) + 1; }
};

}  // namespace zentrox::services
