#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "services/accounts/account_handler.h"
#include "services/accounts/http_server.h"
#include "services/accounts/recovery_mail.h"
#include "services/accounts/server_content.h"
#include "services/storage/account_store.h"
#include "tests/support/game_fixture.h"

namespace zentrox {

class PlayfabAccount;

/// The mails that a server would have sent.
class KeptMails : public services::MailSender {
public:
    bool Post(services::MailMessage message) override;
    std::vector<services::MailMessage> sent() const;

private:
    mutable std::mutex _mutex;
    std::vector<services::MailMessage> _sent;
};

/// An account server of the test's own on loopback, over SQLite, that can stop and start again on its port.
class TestAccountServer {
public:
    /// `edit` changes the baked content before the server starts.
    explicit TestAccountServer(const std::filesystem::path& database,
                               const std::function<void(services::ServerContent&)>& edit = {});
    ~TestAccountServer();

    void Start();
    void Stop();
    std::string url() const;
    /// Stores a statistic as play would have left it, before the test's game reads it.
    void SetStatistic(const std::string& accountId, const std::string& name, int32_t value);
    /// From now on the server sends the mails of password recovery, and keeps them here.
    const KeptMails& KeepMails();

private:
    services::AccountStore _store;
    std::unique_ptr<services::AccountHandler> _handler;
    std::unique_ptr<services::AccountHttpServer> _server;
    KeptMails _mails;
    std::unique_ptr<services::PasswordRecovery> _recovery;
    int _port = 0;
};

/// The game with its account client pointed at a server. It starts up in `Start`.
class AccountTest : public GameTest {
public:
    /// Runs `play` in a process of its own, as one run of the game on `folder`, with the client pointed at `url`.
    static void RunGame(const std::filesystem::path& folder, const std::string& url,
                        const std::function<void(AccountTest&)>& play);

    /// Runs frames until the condition holds, for at most that many seconds of the wall clock, since the service
    /// answers in real time.
    [[nodiscard]] bool Await(const std::function<bool()>& condition, float seconds = 20);
    /// Logs in as the title screen does, and waits for the whole login to end, inventory and rank score included.
    [[nodiscard]] bool LogIn();
    /// Runs frames for a while of the wall clock, for answers that change nothing the test can wait on.
    void Settle(float seconds = 0.5f);
    int Logged(std::string_view text) const { return CountLogged(text); }
    static PlayfabAccount& client();
    std::vector<std::string> Errors() { return TakeErrors(); }

protected:
    using GameTest::GameTest;
    void SetUp() override {}

    /// Starts the game with the client pointed at a server; empty for the one inside the game.
    void Start(const std::string& url = "");
};

/// Servers kept in a base class of the test, so that they outlive the game and its connections close first.
struct TestAccountServers {
    TemporaryFolder serverFolder;
    /// The data folder of the runs of the game: the test's own is locked by the test.
    TemporaryFolder gameFolder;
    std::vector<std::unique_ptr<TestAccountServer>> servers;
};

/// The game and servers of the test's own.
class AccountServerTest : public TestAccountServers, public AccountTest {
protected:
    using AccountTest::AccountTest;

    /// Each name is a database of its own.
    TestAccountServer& MakeServer(const std::function<void(services::ServerContent&)>& edit = {},
                                  const std::string& name = "accounts") {
        return *servers.emplace_back(std::make_unique<TestAccountServer>(serverFolder.path() / (name + ".db"), edit));
    }
};

}  // namespace zentrox
