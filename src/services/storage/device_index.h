#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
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
/// device, 32 MB for a million, and three times that while a table is between 60% full and its growth's end. A key's
/// slot comes from those bytes mixed with a seed drawn for each index, so that keys that a client ground to share their
/// first bytes' slot share it only here and not in every server. A table that fills is followed by one twice its size,
/// into which each addition moves a few of the old one's slots until none is left: placing every row again at once, in
/// the commit that filled the table, had held up the store's writer 41 ms at 1.5 million devices and 84 at 2.9 million.
/// The additions before it write that table's pages a few bytes each, so that none is first read: the system maps a
/// page first read to its one page of zeros, and a write to it then had every core that runs the process drop that
/// mapping, a round of interrupts each. Not thread-safe.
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
        for (size_t slot = Home(prefix, _slots);; slot = (slot + 1) & (_slots.size() - 1)) {
            const Slot& held = _slots[slot];
            if (held.position == 0) {
                break;
            }
            if (held.prefix == prefix && row(held.position)) {
                return true;
            }
        }
        // The old table's slots before `_moved` are in the new one; its chains still run through them.
        for (size_t slot = _old.empty() ? 0 : Home(prefix, _old); !_old.empty();
             slot = (slot + 1) & (_old.size() - 1)) {
            const Slot& held = _old[slot];
            if (held.position == 0) {
                break;
            }
            if (slot >= _moved && held.prefix == prefix && row(held.position)) {
                return true;
            }
        }
        return false;
    }
    size_t size() const { return _count; }

private:
    struct Slot {
        uint64_t prefix = 0;
        int64_t position = 0;  ///< 0: empty
    };
    /// Slots that the system gives zeroed as they are first touched, so that a new table of many megabytes costs
    /// nothing until its slots are used.
    class Table {
    public:
        Table() = default;
        explicit Table(size_t size);
        size_t size() const { return _size; }
        bool empty() const { return _size == 0; }
        Slot& operator[](size_t slot) { return _slots.get()[slot]; }
        const Slot& operator[](size_t slot) const { return _slots.get()[slot]; }

    private:
        struct Free {
            void operator()(Slot* slots) const;
        };
        std::unique_ptr<Slot, Free> _slots;
        size_t _size = 0;
    };
    static uint64_t Prefix(std::string_view key);
    size_t Home(uint64_t prefix, const Table& table) const;
    void Place(uint64_t prefix, int64_t position);
    /// Moves the next few of the old table's slots into the new one, and drops the old table once all are.
    void MoveSome();
    /// Once the table is nearly full, makes the next one and writes the next few of its bytes.
    void PrepareSome();

    Table _slots;
    Table _old;            ///< the table before the last growth, while its slots are moved
    size_t _moved = 0;     ///< the old table's slots moved so far, from its first
    Table _next;           ///< the table after the next growth, once the table is nearly full
    size_t _prepared = 0;  ///< the bytes of `_next` written so far, from its first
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
