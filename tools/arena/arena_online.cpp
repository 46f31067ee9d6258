#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

#include "arena/arena.h"
#include "arena/duel_session.h"
#include "arena/fight_meter.h"
#include "arena/figures.h"
#include "arena/replica_meter.h"
#include "online/account/service/account_service.h"
#include "online/socket/network_transport_socket.h"
#include "online/transport/lossy_transport.h"
#include "online/transport/network_transport_photon.h"

namespace zentrox {
namespace {

using Link = LossyTransport<NetworkTransportSocket>;
using RelayLink = LossyTransport<NetworkTransportPhoton>;

/// Signs a new account in on the service, for the relay to trust: each side is a player of its own.
RelayCredentials SignIn(const std::string& server) {
    std::mutex mutex;
    std::condition_variable answered;
    std::optional<std::string> failure;
    bool done = false;
    // The answers come on the service's worker, and this thread waits for them.
    AccountService service([&](std::function<void()> answer) {
        answer();
        const std::scoped_lock lock(mutex);
        done = true;
        answered.notify_all();
    });
    service.Connect({.serverUrl = server});
    service.SetTitleId("ZNTRX");
    const std::string device = Format("arena-{0}-{1}", getpid(), std::random_device()());
    service.LoginWithDevice(
        {.titleId = service.titleId(), .deviceId = device, .createAccount = true}, [](const services::LoginResult&) {},
        [&](const services::ServiceError& error) { failure = error.report; });
    std::unique_lock lock(mutex);
    if (!answered.wait_for(lock, std::chrono::seconds(30), [&] { return done; }) || failure || !service.session()) {
        throw std::runtime_error("cannot sign in on " + server + (failure ? ": " + *failure : ""));
    }
    const std::string id = service.session()->accountId;
    return {.userId = id, .token = service.sessionToken(), .nickname = "Arena " + id.substr(0, 4)};
}

std::string RoomName(int number) { return Format("arena{0}", number); }

/// The other side may be this much behind, in seconds, and still see the round end before the session does.
constexpr float kLingerSeconds = 1.5f;
/// A duel that is lost while this side has fallen further behind real time than this was lost by this side.
constexpr double kMostSecondsBehind = 1;

}  // namespace

Json Arena::FightOnline(FightPlan plan, const LinkPlan& linkPlan) {
    CheckPlan(plan);
    std::function<std::size_t()> sentBytes;
    if (linkPlan.relay.empty()) {
        auto ownedLink = std::make_unique<Link>(linkPlan.conditions, linkPlan.port, NetworkTransportSocket::kLoopback);
        sentBytes = [&link = *ownedLink] { return link.sentBytes(); };
        _session = DuelSession::Install(std::move(ownedLink));
        Connect(linkPlan);
    } else {
        const RelayCredentials credentials = SignIn(linkPlan.server);
        auto ownedLink = std::make_unique<RelayLink>(
            linkPlan.conditions, linkPlan.relay, [credentials]() -> const RelayCredentials& { return credentials; });
        sentBytes = [&link = *ownedLink] { return link.sentBytes(); };
        _session = DuelSession::Install(std::move(ownedLink));
        ConnectThroughRelay(linkPlan);
    }
    Agree(plan);
    _session->TakeSeats(plan.input());
    EnterStage(plan);

    const Ref<ReplicaMeter> replicas = _meter->object().AddComponent<ReplicaMeter>();
    replicas->Begin(_session, _meter->creature(_session->clientId()), _meter->creature(_session->opponentId()));
    const size_t sentBefore = sentBytes();
    const double behindBefore = _secondsBehind;
    Json report = PlayRound(plan);
    replicas->End();
    replicas->Report(report);
    const double behind = _secondsBehind - behindBefore;
    report.Set("seconds_behind", Rounded(behind, 0.1));
    if (report["ended_by"].AsString() == "disconnect" && behind > kMostSecondsBehind) {
        Log::Error(
            "The duel was cut off after {0:F1} s, by which time this side had fallen {1:F1} s behind real time: "
            "it could not keep up",
            _meter->seconds(), behind);
    }
    const auto sent = static_cast<double>(sentBytes() - sentBefore - replicas->sentBytes());
    report.Set("sent_bytes_per_second", Rounded(sent / std::max(_meter->seconds(), 1.0f), 1));

    const float leaveTime = Time::unscaledNow() + kLingerSeconds + linkPlan.conditions.delay;
    RunUntil([&] { return Time::unscaledNow() >= leaveTime || isAbandoned(); }, "wind down");
    _session->Close(true);
    report.Set("errors", Log::errorCount());
    return report;
}

void Arena::Connect(const LinkPlan& plan) {
    constexpr int kFramesPerTry = Time::kFramesPerSecond / 2;
    if (!plan.hosts) {
        // The host may still be starting.
        RunUntil([this, frame = 0]() mutable { return frame++ % kFramesPerTry == 0 && _session->Join(); },
                 "find a host");
    } else if (!_session->Host()) {
        throw std::runtime_error(Format("cannot listen on port {0}", plan.port));
    }
    RunUntil([this] { return _session->hasOpponent(); }, "meet an opponent");
}

void Arena::ConnectThroughRelay(const LinkPlan& plan) {
    // What the relay answers comes in later updates; the state outlives this call, as the transport keeps the
    // callbacks.
    struct Found {
        std::optional<bool> hosted;
        int index = -1;
    };
    const auto found = std::make_shared<Found>();
    const std::string name = RoomName(plan.port);
    if (plan.hosts) {
        _session->StartHost(name, {[found](bool success) { found->hosted = success; }, _session}, eGameMode::Versus,
                            false, true, "");
        RunUntil([&] { return found->hosted.has_value(); }, "open a room on the relay");
        if (!*found->hosted) {
            throw std::runtime_error("the relay opened no room");
        }
    } else {
        // The host may still be starting; every list that comes is searched for its room.
        _session->GetMatches({[found, name](const MatchList& list) {
                                  for (std::size_t at = 0; list && at < list->size(); ++at) {
                                      if ((*list)[at].displayName == name) {
                                          found->index = static_cast<int>(at);
                                      }
                                  }
                              },
                              _session},
                             eGameMode::Versus, false);
        RunUntil([&] { return found->index >= 0; }, "find the host's room on the relay");
        _session->StartClient(found->index, {});
    }
    RunUntil([this] { return _session->hasOpponent(); }, "meet an opponent");
}

void Arena::Agree(FightPlan& plan) {
    // Both sides may be given the same two fighters; each then brings the one in its own place.
    const size_t own = std::min<size_t>(_session->clientId(), plan.fighters.size() - 1);
    _session->Announce(plan.fighters[own], plan.stage);
    RunUntil([this] { return _session->isAgreed(); }, "learn the opponent's fighter");

    plan.stage = _session->stage();
    plan.fighters = {_session->fighter(0), _session->fighter(1)};
    CheckPlan(plan);
}

bool Arena::isAbandoned() const { return _session && !(_session->IsConnected() && _session->hasOpponent()); }

void Arena::KeepToRealTime() {
    // Further behind than this, after a load for instance, the game carries on from the present.
    constexpr double kLongestCatchUp = 0.25;
    if (const double earliest = Time::realNow() - kLongestCatchUp; _frameEnd < earliest) {
        _secondsBehind += _frameEnd > 0 ? earliest - _frameEnd : 0;
        _frameEnd = earliest;
    }
    _frameEnd += Time::kFrameSeconds;
    std::this_thread::sleep_for(std::chrono::duration<double>(_frameEnd - Time::realNow()));
}

}  // namespace zentrox
