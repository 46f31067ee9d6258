#pragma once

#include <sys/types.h>

#include <cstring>
#include <string>
#include <type_traits>

#include "tests/support/engine_fixture.h"

namespace zentrox {

/// A second machine: a forked process with a headless engine of its own, which does only what the test tells it to.
/// The test's own process must have no engine. The test fails if the peer logs an error.
class PeerProcess {
public:
    PeerProcess();
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    /// Calls the function in the peer and returns what it returns: nothing, a string or a plain value.
    /// A fork has its code at the same addresses, so the function's own bytes are all that has to travel.
    /// It may therefore capture plain values only, and only by copy.
    template <class Function>
        requires std::is_trivially_copyable_v<Function>
    auto Run(Function function) {
        using Result = std::invoke_result_t<Function>;
        const Call call = [](const void* closure) -> std::string {
            const Function& copy = *static_cast<const Function*>(closure);
            if constexpr (std::is_void_v<Result>) {
                copy();
                return {};
            } else {
                return Pack(copy());
            }
        };

        const std::string answer = Exchange(call, Pack(function));
        if constexpr (std::is_same_v<Result, std::string>) {
            return answer;
        } else if constexpr (!std::is_void_v<Result>) {
            Result result;
            std::memcpy(&result, answer.data(), sizeof result);
            return result;
        }
    }

    void RunFrame();

    /// Ends the process without warning.
    void Kill();
    bool isAlive() const { return _pid != 0; }

private:
    using Call = std::string (*)(const void* closure);

    static std::string Pack(const std::string& text) { return text; }

    template <class Value>
        requires std::is_trivially_copyable_v<Value>
    static std::string Pack(const Value& value) {
        return {reinterpret_cast<const char*>(&value), sizeof value};
    }

    [[noreturn]] void Serve() const;
    std::string Exchange(Call call, const std::string& closure) const;

    TemporaryFolder _dataFolder;
    pid_t _pid = 0;
    int _channel = -1;
};

}  // namespace zentrox
