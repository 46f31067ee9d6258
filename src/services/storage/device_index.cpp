#include "services/storage/device_index.h"

#include <cstring>
#include <random>
#include <stdexcept>

namespace zentrox::services {
namespace {

constexpr size_t kFirstSlots = 1024;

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

size_t DeviceIndex::Home(uint64_t prefix) const { return Mix(prefix ^ _seed) & (_slots.size() - 1); }

void DeviceIndex::Place(uint64_t prefix, int64_t position) {
    size_t slot = Home(prefix);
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
        // Twice as many slots, every row placed again.
        std::vector<Slot> old(_slots.size() * 2);
        old.swap(_slots);
        for (const Slot& held : old) {
            if (held.position != 0) {
                Place(held.prefix, held.position);
            }
        }
    }
    Place(Prefix(key), position);
    ++_count;
}

}  // namespace zentrox::services
