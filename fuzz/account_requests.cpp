// Feeds any bytes to the account service's request handling: the first byte picks the route, the second whether the
// request names a valid session, no session or an unknown one, and the rest is the body. Every answer must be a JSON
// object with a status that fits it, and a refusal must leave the account as it was. A sign-in goes to the writer as
// well, whose answer must have the worker's status.

#include <cstdlib>
#include <future>

#include <nlohmann/json.hpp>

#include "services/accounts/account_handler.h"

namespace {

using namespace zentrox::services;

ServerContent Content() {
    ServerContent content;
    content.titleId = "FUZZ";
    content.titleData = {{"VERSION", "1"}};
    content.catalogs["Global"] = {
        {"VoskZwi", {.itemId = "VoskZwi", .itemClass = "Vosk"}},
        {"GadgetKnife", {.itemId = "GadgetKnife", .itemClass = "Gadget", .uses = 1, .stacks = true}},
        {"00Ring01_0",
         {.itemId = "00Ring01_0",
          .itemClass = "StageClear",
          .unique = true,
          .grantsCurrency = {{"SP", 5}},
          .clears = CampaignClear{}}},
    };
    content.stores["Global"]["Shop"] = {{"VoskZwi", {{"SP", 100}}}, {"GadgetKnife", {{"SP", 30}}}};
    content.stores["Global"]["Stages"] = {{"00Ring01_0", {{"SP", 0}}}};
    content.placements = {{.placementName = "NormalAd", .placementId = "ad", .rewardId = "r", .reward = {{"SP", 5}}}};
    content.startingCurrency = {{"SP", 1000}, {"RP", 0}};
    content.statistics = {{"RANKING_1", StatisticKind::Waves}, {"RANKMATCH", StatisticKind::RankScore}};
    return content;
}

struct Service {
    AccountStore store{"sqlite::memory:", 1};
    AccountHandler handler{
        store, Content(),
        HandlerOptions{.passwordCost = {.memoryKiB = 8, .passes = 1}, .hashThreads = 1, .newAccountsPerAddress = 0}};
    std::string token;

    Service() {
        const HandlerReply reply =
            handler.Handle("/v1/LoginWithDevice", "",
                           R"({"titleId":"FUZZ","deviceId":"fuzzing-device","createAccount":true})", "127.0.0.1");
        token = nlohmann::json::parse(reply.body)["sessionToken"];
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Service service;
    if (size < 2) {
        return 0;
    }
    const auto& routes = AccountHandler::Routes();
    const std::string& route = routes[data[0] % routes.size()];
    const std::string token = data[1] % 3 == 0 ? service.token : data[1] % 3 == 1 ? "" : std::string(64, 'a');
    const std::string_view body(reinterpret_cast<const char*>(data + 2), size - 2);

    const std::string before = service.handler.Handle("/v1/GetInventory", service.token, "{}", "127.0.0.1").body;
    const HandlerReply reply = service.handler.Handle(route, token, body, "127.0.0.1");
    const nlohmann::json answer = nlohmann::json::parse(reply.body, nullptr, false);
    // A refusal carries its code; a script's own refusal is an answer like any other.
    const bool refused = answer.is_object() && answer.contains("error") && answer["error"].is_object() &&
                         answer["error"].contains("code");
    if (!answer.is_object() || (reply.status == 200) == refused || reply.status == 503) {
        std::abort();
    }
    // A sign-in handed to the writer is answered as the one a worker ran: the same body finds the same account.
    if (route == "/v1/LoginWithDevice") {
        std::promise<HandlerReply> posted;
        if (service.handler.Post(route, body, "127.0.0.1",
                                 [&](HandlerReply made) { posted.set_value(std::move(made)); }) &&
            posted.get_future().get().status != reply.status) {
            std::abort();
        }
    }
    // A refused request changes nothing; so does any request without the valid session.
    if (reply.status != 200 || token != service.token) {
        const std::string after = service.handler.Handle("/v1/GetInventory", service.token, "{}", "127.0.0.1").body;
        if (after != before && route != "/v1/LoginWithDevice") {
            std::abort();
        }
    }
    return 0;
}
