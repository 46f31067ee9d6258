/*
 * Drives an account handler directly in the test's own process, with JSON going in and JSON coming
 * out. Requests built by the helpers pass through Post to Send, which calls the handler and parses
 * its reply. A test usually logs in first, because the token it gets back is what the purchase,
 * account and balance helpers pass on.
 */
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/services/service_fixture.h"

namespace zentrox::services::testing {

/// A handler over a new SQLite database, with a clock that tests move, and requests sent to it as JSON.
class AccountHandlerTest : public ::testing::Test {
protected:
    using Json = nlohmann::json;

    // The handler's options are given this address, so it is declared before the handler and
    // outlives it.
    int64_t now = 1'000'000;
    // Members are built in order and destroyed in reverse: the store needs this URL, and the
    // handler needs the store.
    testing::FreshDatabase database{"sqlite"};
    AccountStore store{database.url, 1};
    AccountHandler handler{store, testing::TestContent(), testing::TestOptions(&now)};

    struct Answer {
        int status;
        Json body;
    };
    // Takes the body as raw text, so a test can also send malformed JSON. The reply must be JSON,
    // or the parse throws.
    Answer Send(std::string_view route, const std::string& body, const std::string& token = "",
                std::string_view peer = "127.0.0.1") {
        const HandlerReply reply = handler.Handle(route, token, body, peer);
        return {reply.status, Json::parse(reply.body)};
    }
    Answer Post(std::string_view route, const Json& body, const std::string& token = "") {
        return Send(route, body.dump(), token);
    }
    /// A device login's session token.
    std::string Login(const std::string& device = "device-0001") {
        const Answer answer =
            Post("/v1/LoginWithDevice", Json{{"titleId", "TEST"}, {"deviceId", device}, {"createAccount", true}});
        EXPECT_EQ(answer.status, 200) << answer.body.dump();
        return answer.body["sessionToken"];
    }
    /// A purchase from a store of the "Global" catalogue.
    Answer Buy(const std::string& token, const std::string& storeId, const std::string& itemId, int price,
               const std::string& currency = "SP") {
        return Post("/v1/PurchaseItem",
                    Json{{"catalogVersion", "Global"},
                         {"storeId", storeId},
                         {"itemId", itemId},
                         {"virtualCurrency", currency},
                         {"price", price}},
                    token);
    }
    std::string AccountOf(const std::string& token) {
        return Post("/v1/GetAccountInfo", Json::object(), token).body["accountId"];
    }
    // A currency absent from the reply throws on conversion from null instead of reading as 0.
    int32_t Balance(const std::string& token, const std::string& currency = "SP") {
        return Post("/v1/GetInventory", Json::object(), token).body["virtualCurrency"][currency];
    }
    std::string DatabaseBytes() {
        std::string all;
        // Recent commits may still be only in the write-ahead log; a missing file adds nothing.
        for (const char* suffix : {"", "-wal"}) {
            std::ifstream in(database.file().string() + suffix, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            all += text.str();
        }
        return all;
    }
    static std::string ErrorName(const Answer& answer) { return answer.body["error"]["name"]; }
};

}  // namespace zentrox::services::testing
