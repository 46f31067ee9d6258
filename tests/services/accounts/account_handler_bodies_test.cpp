// What the account service spends on a body that it refuses: a body of many keys is refused while it is read, and a
// request that needs a session is refused before its body is read at all.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/services/handler_fixture.h"

namespace zentrox::services {
namespace {

class AccountHandlerBodiesTest : public testing::AccountHandlerTest {
protected:
    static std::string ErrorName(const HandlerReply& reply) {
        return nlohmann::json::parse(reply.body)["error"]["name"];
    }
};

TEST_F(AccountHandlerBodiesTest, ALoginWithThousandsOfKeysIsRefusedAndMakesNoAccount) {
    std::string body = R"({"titleId": "TEST", "deviceId": "device-many-keys", "createAccount": true)";
    for (int i = 0; i < 20'000; ++i) {
        body += ",\"k" + std::to_string(i) + "\":0";
    }
    body += "}";
    const HandlerReply refused = handler.Handle("/v1/LoginWithDevice", "", body, "127.0.0.1");
    EXPECT_EQ(refused.status, 413);
    EXPECT_EQ(ErrorName(refused), "TooLarge");

    // The same device without the extra keys is new: the refused login made nothing.
    const HandlerReply login =
        handler.Handle("/v1/LoginWithDevice", "",
                       R"({"titleId": "TEST", "deviceId": "device-many-keys", "createAccount": true})", "127.0.0.1");
    ASSERT_EQ(login.status, 200);
    EXPECT_TRUE(nlohmann::json::parse(login.body)["newlyCreated"].get<bool>());
}

TEST_F(AccountHandlerBodiesTest, WithoutASessionTheBodyIsNeverRead) {
    const std::string unknown(64, 'a');
    for (const std::string& body :
         {std::string("not json"), std::string(R"({"data": {"Other": 5}})"), "[" + std::string(100, '[')}) {
        for (const std::string& token : {std::string(), unknown}) {
            const HandlerReply reply = handler.Handle("/v1/UpdateUserData", token, body, "127.0.0.1");
            EXPECT_EQ(reply.status, 401) << body.substr(0, 40);
            EXPECT_EQ(ErrorName(reply), "NotLoggedIn");
        }
    }
    const HandlerReply huge =
        handler.Handle("/v1/UpdateUserData", "", std::string(kMaxBodyLength + 1, ' '), "127.0.0.1");
    EXPECT_EQ(huge.status, 413);
}

}  // namespace
}  // namespace zentrox::services
