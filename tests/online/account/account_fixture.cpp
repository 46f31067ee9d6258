/*
 * Runs a real account server inside the test process and the game against it, either in the same
 * process or in a forked one. The server's store and handler live as long as the
 * TestAccountServer, while the HTTP part can be dropped and built again over them. On the game's
 * side, Start stores the address and boots, and the waiting helpers run frames until an answer has
 * arrived.
 */
#include "tests/online/account/account_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/assets/asset.h"
#include "engine/core/format.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "online/account/accounts.h"
#include "online/account/playfab_account.h"

namespace zentrox {

TestAccountServer::TestAccountServer(const std::filesystem::path& database,
                                     const std::function<void(services::ServerContent&)>& edit)
    : _store("sqlite:" + database.string(), 2) {
    services::ServerContent content = services::ServerContent::Load(Assets::folder() / "server");
    if (edit) {
        edit(content);
    }
    services::HandlerOptions options;
    // Hashing at this low cost keeps the many registrations and logins of the tests quick.
    options.passwordCost = {.memoryKiB = 1024, .passes = 1, .lanes = 1};
    // These tests claim the reward of whichever level pays the SP they need, and play faster than the wall clock;
    // the service's own tests hold rewards and statistics to the order and pace of play.
    options.holdToPlay = false;
    _handler = std::make_unique<services::AccountHandler>(_store, std::move(content), std::move(options));
    Start();
}

TestAccountServer::~TestAccountServer() { Stop(); }

void TestAccountServer::Start() {
    _server = std::make_unique<services::AccountHttpServer>(
        *_handler, services::HttpServerOptions{.http = {.port = _port}, .threads = 2});
    // The port is 0 the first time, which lets the system pick a free one. Keeping the answer
    // makes a later Start bind the same port, so url() stays valid.
    _port = _server->Bind();
    _server->Start();
}

void TestAccountServer::Stop() {
    // Lets a test stop the server itself before the destructor does so again.
    if (_server) {
        _server->Stop();
        _server.reset();
    }
}

void TestAccountServer::SetStatistic(const std::string& accountId, const std::string& name, int32_t value) {
    _store.UpdateStatistics(accountId, {{name, _handler->content().StatisticVersion(name), value}}, 0);
}

std::string TestAccountServer::url() const { return Format("http://127.0.0.1:{0}", _port); }

bool KeptMails::Post(services::MailMessage message) {
    // The server's threads post while the test's thread reads, hence the lock here and the copy
    // that sent() returns.
    const std::scoped_lock lock(_mutex);
    _sent.push_back(std::move(message));
    return true;
}

std::vector<services::MailMessage> KeptMails::sent() const {
    const std::scoped_lock lock(_mutex);
    return _sent;
}

const KeptMails& TestAccountServer::KeepMails() {
    if (!_recovery) {
        // Made on the first call only. It needs url(), which is known because the constructor has
        // already bound the port.
        _recovery = std::make_unique<services::PasswordRecovery>(
            _store, _handler->hasher(), _mails, services::RecoveryTexts::Load(Assets::folder() / "server"),
            services::RecoveryOptions{.publicUrl = url()});
        _handler->SetRecovery(_recovery.get());
    }
    return _mails;
}

PlayfabAccount& AccountTest::client() { return *Accounts::client(); }

void AccountTest::Start(const std::string& url) {
    PlayerPrefsWrapper::SetString("accountServer", url);
    PlayerPrefsWrapper::DoSave();
    Boot();
}

bool AccountTest::Await(const std::function<bool()>& condition, float seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
    while (!condition()) {
        // Looked at only after the condition has failed, so a condition that comes true in the
        // last frame still counts.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// An error ends the wait at once instead of using up the time limit, and the last comparison then
// turns it into false.
bool AccountTest::LogIn() {
    Accounts::StartLogin();
    return Await([] {
               return Accounts::isReady() && !Accounts::loginExec() && Accounts::loginState() != LoginState::None &&
                      (Accounts::loginState() == LoginState::HasError ||
                       (Accounts::IsInventoryLoaded() && Accounts::rankMatchScoreLoaded()));
           }) &&
           Accounts::loginState() == LoginState::IsLogined;
}

void AccountTest::Settle(float seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
    [[maybe_unused]] const bool passed =
        Await([until] { return std::chrono::steady_clock::now() > until; }, seconds + 1);
}

/// One run of the game, in a process of its own.
class GameRun : public AccountTest {
public:
    GameRun(const std::filesystem::path& folder, std::string url, const std::function<void(AccountTest&)>& play)
        : AccountTest({.dataFolder = folder}), _url(std::move(url)), _play(play) {}

    void TestBody() override {
        Start(_url);
        // A fatal assertion in Start returns only from Start, so it has to be asked for here.
        if (!HasFatalFailure()) {
            _play(*this);
        }
    }

private:
    std::string _url;
    const std::function<void(AccountTest&)>& _play;
};

void AccountTest::RunGame(const std::filesystem::path& folder, const std::string& url,
                          const std::function<void(AccountTest&)>& play) {
    if (const pid_t child = fork(); child != 0) {
        // Stays -1 if the fork or the wait fails, so that fails the test too. The server's threads
        // exist only in this process and go on answering while it waits.
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_EQ(status, 0) << "a run of the game failed";
        return;
    }
    GameRun(folder, url, play).TestBody();
    // _exit skips the exit handlers and static destructors copied from the parent, but also the
    // flushing of stdio. The exit code is all that the parent learns of the run.
    std::fflush(stdout);
    _exit(HasFailure());
}

}  // namespace zentrox
