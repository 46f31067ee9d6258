// What each step of a device's sign-in costs on the thread that reads it, apart from the store and the connection:
// reading the body, hashing the device id, drawing the session and the account's random digits, and writing the
// answer. bench-signin_steps [--benchmark_filter=...]

#include <string>

#include <benchmark/benchmark.h>

#include "services/accounts/secrets.h"
#include "services/protocol/account_json.h"
#include "services/protocol/json_value.h"

namespace zentrox::services {
namespace {

/// The body that `bench-account_load` sends, which is the game's.
const std::string kBody = R"({"titleId":"ZNTRX","deviceId":"bench-0123456789abcdef-12345","createAccount":true})";

void ReadBody(benchmark::State& state) {
    for (auto _ : state) {
        LoginWithDeviceRequest request;
        ServiceError error;
        benchmark::DoNotOptimize(Decode(kBody, request, error));
    }
}

void ReadBodyInFull(benchmark::State& state) {
    for (auto _ : state) {
        JsonValue value;
        benchmark::DoNotOptimize(ParseJsonInFull(kBody, value));
    }
}

void HashDevice(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Sha256Hex("bench-0123456789abcdef-12345"));
    }
}

void DrawSession(benchmark::State& state) {
    for (auto _ : state) {
        const std::string token = NewSessionToken();
        benchmark::DoNotOptimize(SessionKey(token));
    }
}

void DrawAccountDigits(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(RandomHex(8));
    }
}

void WriteAnswer(benchmark::State& state) {
    const LoginResult result{.accountId = "0191A2B3C4D5E6F7",
                             .sessionToken = NewSessionToken(),
                             .sessionExpiresAt = 1767225600,
                             .entity = {.id = "0191A2B3C4D5E6F7", .type = "player"},
                             .newlyCreated = true,
                             .relayAddress = ":7781"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(Encode(result));
    }
}

BENCHMARK(ReadBody);
BENCHMARK(ReadBodyInFull);
BENCHMARK(HashDevice);
BENCHMARK(DrawSession);
BENCHMARK(DrawAccountDigits);
BENCHMARK(WriteAnswer);

}  // namespace
}  // namespace zentrox::services

BENCHMARK_MAIN();
