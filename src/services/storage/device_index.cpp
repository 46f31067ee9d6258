#include "services/storage/device_index.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <stdexcept>
#include <utility>

namespace zentrox::services {
namespace {

constexpr size_t kFirstSlots = 1024;
/// The old table's slots that each addition moves: the old table, of half the slots, is empty long before the new
/// one is 70% full, as 0.7 of the old table's slots are added in the meantime.
constexpr size_t kMovedEachAddition = 8;
/// When the next table is made, in tenths of the table held, and the bytes of it that each addition then writes: a
/// table of N slots at 60% full takes 0.1 N additions more to grow, in which the next one's 32 N bytes are written.
constexpr size_t kPreparedFromTenths = 6;
constexpr size_t kPreparedEachAddition = 512;

/// A bijection of 64 bits in which every bit of the input moves about half of the output's.
uint64_t Mix(uint64_t value) {
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdULL;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ULL;
    value ^= value >> 33;
    return value;
}

}  // namespace

DeviceIndex::DeviceIndex() : _slots(kFirstSlots) {
    std::random_device source;
    _seed = (uint64_t{source()} << 32) | source();
}

uint64_t DeviceIndex::Prefix(std::string_view key) {
    uint64_t prefix = 0;
    std::memcpy(&prefix, key.data(), std::min(key.size(), sizeof prefix));
    return prefix;
}

DeviceIndex::Table::Table(size_t size) : _slots(static_cast<Slot*>(std::calloc(size, sizeof(Slot)))), _size(size) {
    if (_slots == nullptr) {
        throw std::bad_alloc();
    }
}

void DeviceIndex::Table::Free::operator()(Slot* slots) const { std::free(slots); }

size_t DeviceIndex::Home(uint64_t prefix, const Table& table) const { return Mix(prefix ^ _seed) & (table.size() - 1); }

void DeviceIndex::Place(uint64_t prefix, int64_t position) {
    size_t slot = Home(prefix, _slots);
    while (_slots[slot].position != 0) {
        slot = (slot + 1) & (_slots.size() - 1);
    }
    _slots[slot] = {.prefix = prefix, .position = position};
}

void DeviceIndex::Add(std::string_view key, int64_t position) {
    if (position <= 0) {
        throw std::invalid_argument("A device's row has a position greater than zero");
    }
    if ((_count + 1) * 10 > _slots.size() * 7) {
        while (!_old.empty()) {
            MoveSome();  // never, with the pace above; kept so that two tables at most are ever held
        }
        _old = std::exchange(_slots, _next.empty() ? Table(_slots.size() * 2) : std::move(_next));
        _next = {};
        _moved = 0;
        _prepared = 0;
    }
    Place(Prefix(key), position);
    ++_count;
    if (!_old.empty()) {
        MoveSome();
    }
    PrepareSome();
}

void DeviceIndex::PrepareSome() {
    if (_count * 10 < _slots.size() * kPreparedFromTenths || !_old.empty()) {
        return;
    }
    if (_next.empty()) {
        _next = Table(_slots.size() * 2);
    }
    const size_t bytes = _next.size() * sizeof(Slot);
    if (_prepared < bytes) {
        const size_t written = std::min(kPreparedEachAddition, bytes - _prepared);
        std::memset(reinterpret_cast<char*>(&_next[0]) + _prepared, 0, written);
        _prepared += written;
    }
}

void DeviceIndex::MoveSome() {
    for (const size_t end = std::min(_old.size(), _moved + kMovedEachAddition); _moved < end; ++_moved) {
        if (_old[_moved].position != 0) {
            Place(_old[_moved].prefix, _old[_moved].position);
        }
    }
    if (_moved == _old.size()) {
        _old = {};
        _moved = 0;
    }
}

}  // namespace zentrox::services
