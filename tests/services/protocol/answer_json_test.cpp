// Answers are written as JSON text straight from their records: the text must be what the game's client has always
// read, byte for byte, whatever the strings and numbers hold.

#include <gtest/gtest.h>

#include "services/protocol/account_json.h"

namespace zentrox::services {
namespace {

TEST(AnswerJsonTest, RecordsAreWrittenByteForByteAsBefore) {
    LoginResult login{.accountId = "0191A2B3C4D5E6F7",
                      .sessionToken = "0191a2b3c4d5" + std::string(52, 'e'),
                      .sessionExpiresAt = 1767225600,
                      .entity = {.id = "0191A2B3C4D5E6F7", .type = "player"},
                      .newlyCreated = true};
    // Every escape, a character of each length, 0x7F as it stands, and bytes that are no UTF-8 at all.
    const std::string tricky = std::string("q\"b\\s/\b\f\n\r\t\x01\x1f\x7f") + "é€😀" + "\xff\xc3(\xed\xa0\x80";
    TitleDataResult title{.data = {{"NEWS", tricky}, {"", ""}, {"VERSION", "3"}}};
    // A key given twice keeps its first place and its last value.
    TitleDataResult twice{.data = {{"NEWS", "first"}, {"VERSION", "3"}, {"NEWS", "last"}}};
    UserDataResult user{.data = {{"Sav0", {.value = "{\"a\":1}", .lastUpdated = -5}}, {"Sav1", {}}}};
    AdPlacementsResult ads{.placements = {{.placementName = "Retry", .placementViewsResetMinutes = 0.1},
                                          {.placementViewsRemaining = 3, .placementViewsResetMinutes = 1e21},
                                          {.placementViewsResetMinutes = 60.0}}};
    ClaimAdRewardResult claim{.grantedVirtualCurrencies = {{"SP", 2147483647}, {"RP", -2147483647 - 1}}};
    const std::pair<std::string, std::string> cases[] = {
        {Encode(login),
         R"({"accountId":"0191A2B3C4D5E6F7","sessionToken":"0191a2b3c4d5eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee","sessionExpiresAt":1767225600,"entity":{"id":"0191A2B3C4D5E6F7","type":"player"},"newlyCreated":true,"rememberToken":"","relayAddress":""})"},
        {Encode(title),
         "{\"data\":{\"NEWS\":\"q\\\"b\\\\s/"
         "\\b\\f\\n\\r\\t\\u0001\\u001f\x7f\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xef\xbf\xbd\xef\xbf\xbd("
         "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\",\"\":\"\",\"VERSION\":\"3\"}}"},
        {Encode(twice), R"({"data":{"NEWS":"last","VERSION":"3"}})"},
        {Encode(user),
         R"({"data":{"Sav0":{"value":"{\"a\":1}","lastUpdated":-5},"Sav1":{"value":"","lastUpdated":0}}})"},
        {Encode(ads),
         R"({"placements":[{"placementName":"Retry","placementId":"","rewardId":"","placementViewsResetMinutes":0.1},{"placementName":"","placementId":"","rewardId":"","placementViewsRemaining":3,"placementViewsResetMinutes":1e+21},{"placementName":"","placementId":"","rewardId":"","placementViewsResetMinutes":60.0}]})"},
        {Encode(claim), R"({"grantedVirtualCurrencies":{"RP":-2147483648,"SP":2147483647}})"},
        {Encode(Empty{}), R"({})"},
        {Encode(TitleNewsResult{}), R"({"news":[]})"},
    };
    for (const auto& [written, expected] : cases) {
        EXPECT_EQ(written, expected);
    }
}

}  // namespace
}  // namespace zentrox::services
