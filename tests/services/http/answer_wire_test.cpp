// An answer goes on the wire byte for byte as the HTTP library's own writer puts it, whichever way it is written.

#include "services/http/answer_wire.h"

#include <sstream>
#include <string>
#include <vector>

#include <boost/beast/http.hpp>
#include <gtest/gtest.h>

namespace zentrox::services {
namespace {

/// What the library's own writer puts on the wire for `answer`.
std::string LibraryWire(const HttpAnswer& answer, bool keepAlive) {
    std::ostringstream wire;
    wire << LibraryAnswer(answer, keepAlive);
    return wire.str();
}

TEST(AnswerWireTest, EveryAnswerIsWrittenAsTheLibraryWritesIt) {
    const std::string signIn = R"({"accountId":"0191A2B3C4D5E6F7","sessionToken":"0194f3a2b1c0)" +
                               std::string(52, 'e') + R"(","newlyCreated":true})";
    const std::vector<HttpAnswer> answers = {
        {.status = 200, .body = signIn},
        {.status = 200, .body = ""},
        {.status = 400, .body = R"({"error":{"code":400}})"},
        {.status = 404, .body = "{}"},
        {.status = 413},
        {.status = 431},
        {.status = 503, .body = std::string(70'000, 'x')},
        {.status = 299, .body = "an unknown status"},
        {.status = 200, .contentType = "text/html; charset=utf-8", .body = "<p>Done.</p>"},
        {.status = 303, .contentType = "text/plain", .headers = {{"Location", "/reset-password?done=1"}}},
        {.status = 200, .body = "cached", .headers = {{"Cache-Control", "no-store"}, {"Cache-Control", "no-cache"}}},
        {.status = 204},
    };
    for (const HttpAnswer& answer : answers) {
        for (const bool keepAlive : {true, false}) {
            std::string wire = "left from the last answer";
            wire.clear();
            WriteAnswer(answer, keepAlive, wire);
            EXPECT_EQ(wire, LibraryWire(answer, keepAlive)) << answer.status << " keep-alive " << keepAlive;
        }
    }
}

}  // namespace
}  // namespace zentrox::services
