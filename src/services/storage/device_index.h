#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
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

/// The devices' rows as a SQLite writer's transactions see them, used by the transaction under way alone: the
/// committed rows in `index`, and those that the transaction added. As a transaction first looks a device up, the rows
/// committed by other connections since the last look (another server may share the file) are read into the index;
/// a transaction's own rows go into it as it is committed. A row that a transaction added and then undid in a
/// savepoint may stay in `added` and in the index, and its position is not given again in that transaction: a found
/// row's key is always compared, so such an entry finds nothing.
struct KnownDevices {
    DeviceIndex index;
    /// Every committed row up to this position is in `index`: from here the next look reads the others' rows.
    int64_t through = 0;
    /// The greatest position that a row is known to hold or was given by a committed transaction.
    int64_t last = 0;
    /// SQLite's count of the commits of other connections as the index last read theirs; none before the first.
    std::optional<int64_t> othersCommits;
    bool caughtUp = false;  ///< whether the transaction under way has read what the others committed before it
    std::vector<std::pair<std::string, int64_t>> added;  ///< key and position of each row that it added
    void Begin() {
        caughtUp = false;
        added.clear();
    }
    /// As the transaction under way is committed: its rows are in the table, all of them when it is `whole`.
    void Committed(bool whole) {
        for (const auto& [key, position] : added) {
            index.Add(key, position);
        }
        if (!added.empty()) {
            last = std::max(last, added.back().second);
            if (whole) {
                through = std::max(through, added.back().second);
            }
        }
        added.clear();
    }
    /// Where the transaction under way, caught up, adds its next row: past every row there is.
    int64_t NextPosition() const { return std::max(last, added.empty() ? 0 : added.back().second) + 1; }
};

}  // namespace zentrox::services
