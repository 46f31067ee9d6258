/*
 * Checks how Slabbed hands out memory: neighbours are packed, a freed place is reused, and a
 * subclass too big for a place is turned away.
 */
#include "engine/physics/sim/slab.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace zentrox {
namespace {

struct Probe : Slabbed<Probe> {
    alignas(16) double numbers[5] = {};
};

// Inherits its allocation from Slabbed<Probe>, whose places are sized for a Probe.
struct LargerProbe : Probe {
    double more[4] = {};
};

TEST(SlabTest, ObjectsLieSideBySideAndAFreedPlaceIsGivenOutNext) {
    if (kAddressSanitized) {
        GTEST_SKIP() << "each object has its own allocation under the address sanitizer";
    }
    std::vector<std::unique_ptr<Probe>> probes;
    for (int i = 0; i < 4; ++i) {
        probes.push_back(std::make_unique<Probe>());
    }
    for (size_t i = 1; i < probes.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<char*>(probes[i].get()) - reinterpret_cast<char*>(probes[i - 1].get()),
                  sizeof(Probe));
        // Packing by sizeof keeps the alignment, because sizeof is a multiple of alignof.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(probes[i].get()) % alignof(Probe), 0u);
    }

    // Kept only to compare addresses; it must not be read through after the reset.
    const Probe* freed = probes[1].get();
    probes[1].reset();
    EXPECT_EQ(std::make_unique<Probe>().get(), freed);
}

TEST(SlabTest, ALargerSubclassIsRefused) {
    if (kAddressSanitized) {
        GTEST_SKIP() << "each object has its own allocation under the address sanitizer";
    }
    EXPECT_THROW(std::make_unique<LargerProbe>(), std::bad_alloc);
}

}  // namespace
}  // namespace zentrox
