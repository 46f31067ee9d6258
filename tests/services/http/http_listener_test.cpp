#include "services/http/http_listener.h"

#include <sched.h>

#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace zentrox::services {
namespace {

// A server started under `taskset` gives each of its cores a reading thread, not each of the machine's.
TEST(HttpListenerTest, CountsTheCoresThatTheProcessMayRunOnRatherThanTheMachines) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::vector<int> cores;
    for (int core = 0; core < CPU_SETSIZE && cores.size() < 2; ++core) {
        if (CPU_ISSET(core, &allowed)) {
            cores.push_back(core);
        }
    }
    // On a thread of its own, whose cores are its own to narrow.
    std::thread([&] {
        for (size_t count = 1; count <= cores.size(); ++count) {
            cpu_set_t some;
            CPU_ZERO(&some);
            for (size_t i = 0; i < count; ++i) {
                CPU_SET(cores[i], &some);
            }
            ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
            EXPECT_EQ(CoresOfThisProcess(), static_cast<int>(count));
        }
    }).join();
}

}  // namespace
}  // namespace zentrox::services
