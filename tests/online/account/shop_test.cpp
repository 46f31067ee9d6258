/*
 * Runs the shop, level reward and advert flows of the game against an account server that the
 * fixture starts, and checks the balance, the save and the answers that come back. Requests go out
 * through Accounts, and their answers arrive later through callbacks, so a test has to wait for an
 * answer before it reads what the answer changed. The balance has a wait of its own, because it
 * follows a reload of the inventory and not the answer itself. ShopTest logs in before each test,
 * while StageClaimTest leaves the login open and keeps the server at hand to stop and restart it.
 */
#include "battle/campaign/stage_type.h"
#include "engine/core/files.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "framework/save/save_data_manager.h"
#include "online/account/accounts.h"
#include "online/account/playfab_account.h"
#include "publisher/plexcore_ad_screen.h"
#include "publisher/plexcore_tracker_mgr.h"
#include "publisher/publisher_settings.h"
#include "tests/online/account/account_fixture.h"

namespace zentrox {
namespace {

// Holds the answer to one request. It stays empty until the callback runs, which lets a test tell
// no answer yet from a refusal.
struct Answer {
    ResultCallback callback() {
        // The callback keeps a pointer to this object, so the Answer has to stay where it is until
        // the request has been answered.
        return [this](bool success, std::string text) { result.emplace(success, std::move(text)); };
    }

    std::optional<std::pair<bool, std::string>> result;
};

class ShopTest : public AccountServerTest {
protected:
    void SetUp() override {
        // The store lists as the game ships them: every level's reward must reach the game.
        Start(MakeServer().url());
        // A fatal failure in SetUp keeps the test body from running, so no test below starts
        // without a session.
        ASSERT_TRUE(LogIn());
    }

    // Turns a callback request into a plain call: it sends the request, waits for the answer and
    // returns it. When the wait runs out, the caller gets false with "no answer", so its own check
    // fails with a readable text.
    std::pair<bool, std::string> Ask(const std::function<void(ResultCallback)>& request) {
        Answer answer;
        request(answer.callback());
        EXPECT_TRUE(Await([&] { return answer.result.has_value(); }));
        return answer.result.value_or(std::pair{false, "no answer"});
    }

    /// Waits for the balance that a reloaded inventory brings.
    [[nodiscard]] bool AwaitMoney(int money) {
        return Await([money] { return Accounts::spMoney() == money; });
    }

    static Savedata& save() { return SaveDataManager::Instance()->currentSavedata(); }
};

TEST_F(ShopTest, AClearedLevelPaysOnceAndThePlayerIsToldOfTheGain) {
    EXPECT_EQ(Accounts::spMoney(), 0);
    EXPECT_FALSE(Accounts::GetItemGetInfo(false));
    Answer first;
    // The return value says whether a claim is made at all; the callback says how that claim
    // ended. The arguments after the stage are the level and the difficulty.
    ASSERT_TRUE(Accounts::OnStageCleared(eStages::Beach, 9, 3, first.callback()));
    ASSERT_TRUE(Await([&] { return first.result.has_value(); }));
    EXPECT_TRUE(first.result->first) << first.result->second;
    ASSERT_TRUE(AwaitMoney(105));
    // With true the notice of the gain is handed over and used up; with false it is only looked
    // at. That is why the look after this one finds nothing.
    const std::optional<ItemGetInfo> told = Accounts::GetItemGetInfo(true);
    ASSERT_TRUE(told);
    EXPECT_EQ(told->spMoney, 105);
    EXPECT_FALSE(Accounts::GetItemGetInfo(false));

    // No claim is made here, so there is no answer to wait for and the callback may be empty.
    EXPECT_FALSE(Accounts::OnStageCleared(eStages::Beach, 9, 2, {})) << "difficulties from 2 up share one reward";
    EXPECT_FALSE(Accounts::OnStageCleared(eStages::Beach, 11, 0, {})) << "no such level";
}

TEST_F(ShopTest, ABoughtCreatureJoinsTheSaveAndOnlyAPaidUpgradeReachesIt) {
    EXPECT_EQ(Accounts::GetShopPrice("VoskZwi"), 100);
    EXPECT_EQ(Accounts::GetShopPrice("VoskNothing"), -1);
    // Passes too when the account does not have the creature. Only a creature that is owned but
    // still locked in the save fails it.
    EXPECT_FALSE(Accounts::HasCreature(eCreatureType::Zwi) && !save().IsUnlocked(eCreatureType::Zwi));

    // The balance is 0 and the price 100, so the service has to refuse and give a reason.
    const auto [refused, why] = Ask([](ResultCallback done) { Accounts::BuyShopItem("VoskZwi", std::move(done)); });
    EXPECT_FALSE(refused) << "nothing to pay with yet";
    EXPECT_FALSE(why.empty());

    // The fatal check in the lambda leaves only the lambda; the outer one ends the test.
    ASSERT_TRUE(Ask([](ResultCallback done) {
                    ASSERT_TRUE(Accounts::OnStageCleared(eStages::Beach, 9, 2, std::move(done)));
                }).first);
    ASSERT_TRUE(AwaitMoney(105));
    // On success the text of the answer is the id of the bought instance. It leads to the unit in
    // the save and names the unit in the uploads. The balance goes from 105 to 105 - 100 = 5.
    const auto [bought, instance] = Ask([](ResultCallback done) { Accounts::BuyShopItem("VoskZwi", std::move(done)); });
    ASSERT_TRUE(bought) << instance;
    ASSERT_TRUE(AwaitMoney(5));
    EXPECT_TRUE(Accounts::HasCreature(eCreatureType::Zwi));

    ASSERT_TRUE(Await([] { return !SaveDataManager::Instance()->currentSavedata()._unitParams.empty(); }));
    save().AfterLoad(true);
    const auto unit = std::ranges::find(save()._unitParams, instance, &UnitParamForSave::_inst);
    ASSERT_NE(unit, save()._unitParams.end()) << "the bought creature is a unit of the save";
    EXPECT_EQ(unit->_creature, eCreatureType::Zwi);
    // The id is kept for the later lookup, as an iterator would dangle if the uploads caused the
    // list of units to be rebuilt.
    const int unitId = unit->_id;

    // Fifteen points paid in souls charge no SP; the next point, at level 16, costs 7300 souls or 73 SP.
    EXPECT_TRUE(Ask([&](ResultCallback done) {
                    // The five values add up to 65, which is fifteen points above a start of 10
                    // each. The numbers after them are the record's new version and its price in
                    // SP.
                    Accounts::UploadParams(instance, {11, 12, 13, 14, 15}, 1, 0, std::move(done));
                }).first);
    EXPECT_EQ(Accounts::spMoney(), 5);
    EXPECT_FALSE(Ask([&](ResultCallback done) {
                     // One more point in the first value, as version 2 for 73 SP. With 5 SP left
                     // the whole record is refused, so version 1 with its 11 has to remain.
                     Accounts::UploadParams(instance, {12, 12, 13, 14, 15}, 2, 73, std::move(done));
                 }).first)
        << "the balance is short";

    save().AfterLoad(true);
    const UnitParamForSave& upgraded = *save().GetUnit(unitId);
    EXPECT_EQ(upgraded._value, (std::array{11, 12, 13, 14, 15}));
    EXPECT_EQ(upgraded._ver, 1) << "the refused upgrade reaches neither the cache nor the save";
    TakeErrors();
}

// The placement allows three views at 50 SP each, so four claims after the unknown placement bring
// three payments and one refusal.
TEST_F(ShopTest, AWatchedVideoPaysItsPlacementsRewardUntilItsViewsAreUsedUp) {
    ASSERT_TRUE(Await([] { return Accounts::GetAdInfo("NormalAd") != nullptr; }));
    EXPECT_EQ(Accounts::GetAdInfo("NormalAd")->PlacementViewsRemaining, 3);
    EXPECT_GT(Accounts::GetAdInfo("NormalAd")->PlacementViewsResetMinutesSec.value_or(0), 0);

    const Ref<Component> screen = Make<Component>();
    std::vector<bool> answers;
    const auto claim = [&](const std::string& placement) {
        client().OnAdFinished(BehaviorAction<bool>([&answers](bool paid) { answers.push_back(paid); }, screen),
                              placement);
    };
    claim("NoSuchAd");
    // There is no wait before this check: an unknown placement is answered within the call.
    EXPECT_THAT(answers, testing::ElementsAre(false)) << "refused at once";
    for (int view = 0; view < 4; ++view) {
        claim("NormalAd");
        // The refusal above is already in the list, so after the first claim, with view 0, two
        // answers are expected. Waiting each time keeps the claims in order, so the refused one is
        // the last.
        ASSERT_TRUE(Await([&] { return std::ssize(answers) == view + 2; }));
    }
    EXPECT_THAT(answers, testing::ElementsAre(false, true, true, true, false));
    // The gains add up in one notice until it is taken: 3 * 50 = 150.
    EXPECT_EQ(Accounts::GetItemGetInfo(true)->spMoney, 150);
    ASSERT_TRUE(AwaitMoney(150));
    ASSERT_TRUE(Await([] { return Accounts::GetAdInfo("NormalAd")->PlacementViewsRemaining == 0; }));
    TakeErrors();
}

TEST_F(ShopTest, AWatchedAdvertPaysThroughTheServiceOnceAndOneClosedEarlyPaysNothing) {
    using plexcore::PlexcoreAdScreen;
    ASSERT_TRUE(Await([] { return Accounts::GetAdInfo("NormalAd") != nullptr; }));
    Accounts& accounts = *Accounts::Instance();
    const Ref<PlexcoreAdScreen> screen = PlexcoreAdScreen::Instance();
    ASSERT_TRUE(screen);
    std::vector<bool> answers;
    const auto show = [&] {
        accounts.ShowAd(BehaviorAction<bool>([&answers](bool paid) { answers.push_back(paid); }, Make<Component>()),
                        std::string(Accounts::normalad));
    };

    show();
    ASSERT_TRUE(screen->isPlaying());
    EXPECT_EQ(Time::scale(), 0) << "the game stands still under the advert";
    // Closed in the same moment it was shown, the advert is answered with false within the call,
    // so no wait is needed.
    screen->Close();
    EXPECT_THAT(answers, testing::ElementsAre(false)) << "closed before its time, it pays nothing";
    EXPECT_EQ(Time::scale(), 1);

    show();
    // The half second on top takes the advert past its full length, so this close counts as
    // watched.
    RunSeconds(plexcore::PublisherSettings::Get().advertSeconds + 0.5f);
    screen->Close();
    // This answer needs a wait, because the payment goes through the service.
    ASSERT_TRUE(Await([&] { return answers.size() == 2; }));
    EXPECT_TRUE(answers.back());
    ASSERT_TRUE(AwaitMoney(50));
    // Of three views just one is gone, so the advert that was closed early did not use one up.
    ASSERT_TRUE(Await([] { return Accounts::GetAdInfo("NormalAd")->PlacementViewsRemaining == 2; }));
    screen->Close();
    EXPECT_EQ(answers.size(), 2U) << "each show is answered once";

    const std::string outbox =
        ReadFile(Application::dataFolder() / plexcore::PlexcoreTrackerTD::kOutboxFile).value_or("");
    // One line for two shows: only the advert watched to its end is recorded. A missing file reads
    // as empty text and fails here as well.
    EXPECT_EQ(outbox, "{\"event\":\"adevent\",\"label\":\"video\",\"parameters\":{\"ad_video_show_success\":1}}\n");
}

TEST_F(ShopTest, TheCoolTimeFollowsTheLastVideo) {
    Accounts& accounts = *Accounts::Instance();
    EXPECT_EQ(accounts.coolTimeSec(), 0) << "no video yet";
    DateData earlier = DateData::Now();
    const std::time_t tenSecondsAgo = earlier.GetDate() - 10;
    std::tm local{};
    localtime_r(&tenSecondsAgo, &local);
    // The C library counts years from 1900 and months from 0, while DateData holds the calendar's
    // own numbers, hence the two additions.
    earlier = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    PlayerPrefsWrapper::SetString(Accounts::_prevPlayDatePrefs, ToJson(earlier));
    // The wait is 300 seconds from the last video: ten seconds after it 290 are left. The
    // tolerance of 1 allows for a second that passes between the two readings of the clock.
    EXPECT_NEAR(accounts.coolTimeSec(), 290, 1);
    accounts.UpdatePlaydate();
    EXPECT_NEAR(accounts.coolTimeSec(), 300, 1);
}

class StageClaimTest : public AccountServerTest {
protected:
    void SetUp() override {
        // The server is kept here but not logged in to, so a test can clear levels before the
        // session exists.
        _server = &MakeServer();
        Start(_server->url());
    }

    TestAccountServer* _server = nullptr;
};

TEST_F(StageClaimTest, ClearsBeforeTheLoginPayOnceAndAClaimTheServiceMissedIsMadeAtTheNextClear) {
    // The level cleared twice while the login is still to come: both wait, and the reward is had once.
    Answer first;
    Answer again;
    ASSERT_TRUE(Accounts::OnStageCleared(eStages::Beach, 9, 3, first.callback()));
    // The first claim has no answer yet, so this one is accepted too and not turned down as
    // already paid.
    ASSERT_TRUE(Accounts::OnStageCleared(eStages::Beach, 9, 3, again.callback()));
    ASSERT_TRUE(Await([&] { return first.result && again.result; }));
    EXPECT_EQ(*first.result, std::pair(true, std::string()));
    EXPECT_EQ(*again.result, std::pair(true, std::string())) << "claimed already, which is no failure";
    Settle();
    // 105 and not 210: the second claim added nothing.
    EXPECT_EQ(Accounts::spMoney(), 105);
    // The game now knows the reward as claimed, so it turns the clear down without asking the
    // service.
    EXPECT_FALSE(Accounts::OnStageCleared(eStages::Beach, 9, 3, {}));

    _server->Stop();
    Answer missed;
    ASSERT_TRUE(Accounts::OnStageCleared(eStages::City, 0, 0, missed.callback()));
    // A service that is down takes longer to give up on, so this wait has a limit of its own.
    ASSERT_TRUE(Await([&] { return missed.result.has_value(); }, 40));
    EXPECT_FALSE(missed.result->first);
    EXPECT_FALSE(missed.result->second.empty()) << "the failure says what happened";

    _server->Start();
    Answer later;
    // True again, because the failed claim was not noted as paid. The level brings 20 SP, which
    // takes the balance from 105 to 125.
    ASSERT_TRUE(Accounts::OnStageCleared(eStages::City, 0, 0, later.callback()));
    ASSERT_TRUE(Await([&] { return later.result.has_value(); }, 40));
    EXPECT_TRUE(later.result->first) << later.result->second;
    EXPECT_TRUE(Await([] { return Accounts::spMoney() == 125; }));
    TakeErrors();
}

}  // namespace
}  // namespace zentrox
