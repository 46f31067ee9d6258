// Loads an account server from one client over one kept-alive connection, and prints one line of JSON: requests a
// second and their latency. bench-account_load URL signin|purchase SECONDS; bench-account_load direct DATABASE
// CONTENT SECONDS signs in on this thread without HTTP, which is what one server thread could do past the network;
// bench-account_load hash times one password hash at the service's cost.

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/accounts/account_handler.h"
#include "services/accounts/secrets.h"

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

int TimeHash() {
    zentrox::services::PasswordHasher hasher;
    std::vector<double> times;
    for (int i = 0; i < 10; ++i) {
        const auto start = Clock::now();
        hasher.Hash("a password of some length");
        times.push_back(Milliseconds(Clock::now() - start));
    }
    std::ranges::sort(times);
    const zentrox::services::PasswordCost cost;
    std::printf("{\"mode\": \"hash\", \"memory_kib\": %u, \"passes\": %u, \"median_ms\": %.1f}\n", cost.memoryKiB,
                cost.passes, times[times.size() / 2]);
    return 0;
}

void Print(const std::string& mode, std::vector<double>& latencies, double elapsed, int errors) {
    std::ranges::sort(latencies);
    const auto at = [&](double share) {
        return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, size_t(share * latencies.size()))];
    };
    std::printf(
        "{\"mode\": \"%s\", \"requests\": %zu, \"per_second\": %.0f, \"p50_ms\": %.2f, \"p99_ms\": %.2f, "
        "\"errors\": %d}\n",
        mode.c_str(), latencies.size(), latencies.size() / elapsed, at(0.5), at(0.99), errors);
}

int SignInDirectly(const std::string& database, const std::string& content, double seconds) {
    using namespace zentrox::services;
    AccountStore store(database, 1);
    AccountHandler handler(store, ServerContent::Load(content));
    const std::string prefix = "direct-" + RandomHex(6) + "-";
    std::vector<double> latencies;
    int errors = 0;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (int i = 0; Clock::now() < end; ++i) {
        const auto sent = Clock::now();
        const Json body = {{"titleId", "ZNTRX"}, {"deviceId", prefix + std::to_string(i)}, {"createAccount", true}};
        if (handler.Handle("/v1/LoginWithDevice", "", body.dump(), "127.0.0.1").status != 200) {
            ++errors;
        }
        latencies.push_back(Milliseconds(Clock::now() - sent));
    }
    Print("signin without HTTP", latencies, std::chrono::duration<double>(Clock::now() - start).count(), errors);
    return errors == 0 ? 0 : 1;
}

int Run(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "hash") {
        return TimeHash();
    }
    if (argc == 5 && std::string(argv[1]) == "direct") {
        return SignInDirectly(argv[2], argv[3], std::stod(argv[4]));
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench-account_load URL signin|purchase SECONDS\n");
        return 2;
    }
    const std::string mode = argv[2];
    const double seconds = std::stod(argv[3]);
    httplib::Client client(argv[1]);
    client.set_tcp_nodelay(true);
    client.set_keep_alive(true);
    const std::string prefix = "bench-" + zentrox::services::RandomHex(6) + "-";

    const auto post = [&](const char* route, const Json& body, const std::string& token) {
        httplib::Headers headers;
        if (!token.empty()) {
            headers.emplace("Authorization", "Bearer " + token);
        }
        return client.Post(route, headers, body.dump(), "application/json");
    };
    std::string token;
    Json purchase;
    if (mode == "purchase") {
        const auto login = post("/v1/LoginWithDevice",
                                {{"titleId", "ZNTRX"}, {"deviceId", prefix + "buyer"}, {"createAccount", true}}, "");
        if (!login || login->status != 200) {
            std::fprintf(stderr, "cannot log in\n");
            return 1;
        }
        token = Json::parse(login->body)["sessionToken"];
        const auto store = post("/v1/GetStoreItems", {{"catalogVersion", "Global"}, {"storeId", "Shop"}}, token);
        const Json item = Json::parse(store->body)["store"][0];
        purchase = {{"catalogVersion", "Global"},
                    {"storeId", "Shop"},
                    {"itemId", item["itemId"]},
                    {"virtualCurrency", "SP"},
                    {"price", item["virtualCurrencyPrices"]["SP"]}};
    }

    std::vector<double> latencies;
    int errors = 0;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (int i = 0; Clock::now() < end; ++i) {
        const auto sent = Clock::now();
        const auto answer =
            mode == "signin"
                ? post("/v1/LoginWithDevice",
                       {{"titleId", "ZNTRX"}, {"deviceId", prefix + std::to_string(i)}, {"createAccount", true}}, "")
                : post("/v1/PurchaseItem", purchase, token);
        latencies.push_back(Milliseconds(Clock::now() - sent));
        if (!answer || answer->status != 200) {
            ++errors;
        }
    }
    Print(mode, latencies, std::chrono::duration<double>(Clock::now() - start).count(), errors);
    return errors == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        // A number on the command line that does not read, or a service that answers what it should not.
        std::fprintf(stderr, "bench-account_load: %s\n", error.what());
        return 2;
    }
}
