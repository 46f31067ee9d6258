#include "tests/online/account/account_fixture.h"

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
    options.passwordCost = {.memoryKiB = 1024, .passes = 1, .lanes = 1};
    _handler = std::make_unique<services::AccountHandler>(_store, std::move(content), std::move(options));
    Start();
}

TestAccountServer::~TestAccountServer() { Stop(); }

void TestAccountServer::Start() {
    _server = std::make_unique<services::AccountHttpServer>(*_handler,
                                                           services::HttpServerOptions{.port = _port, .threads = 2});
    _port = _server->Bind();
    _server->Start();
}

void TestAccountServer::Stop() {
    if (_server) {
        _server->Stop();
        _server.reset();
    }
}

std::string TestAccountServer::url() const { return Format("http://127.0.0.1:{0}", _port); }

PlayfabAccount& AccountTest::client() { return *Accounts::client(); }

void AccountTest::Start(const std::string& url) {
    PlayerPrefsWrapper::SetString("accountServer", url);
    ASSERT_TRUE(PlayerPrefsWrapper::DoSave());
    Boot();
}

bool AccountTest::LogIn(float seconds) {
    Accounts::StartLogin();
    return RunUntil([] { return Accounts::isReady() && !Accounts::loginExec(); }, seconds) &&
           Accounts::loginState() == LoginState::IsLogined;
}

void AccountTest::Settle(float seconds) { RunSeconds(seconds); }

}  // namespace zentrox
