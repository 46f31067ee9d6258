/*
 * Once both bodies are set, adds the replica's pose to a track at every step and counts the jumps
 * between neighbouring poses. Every fifth step it sends the other side where its own creature is
 * and at what time. A sighting that comes in is compared with the track's entry for its moment,
 * which gives one stray distance. Begin must come first, as it sets the bodies and the handler;
 * Report sums up what was gathered.
 */
#include "arena/replica_meter.h"

#include <chrono>

#include "arena/duel_session.h"
#include "arena/figures.h"
#include "creatures/body/creature_body.h"
#include "engine/physics/rigid_body.h"

namespace zentrox {
namespace {

constexpr size_t kStepsPerSighting = 5;

/// No creature gets this far, or turns by this many degrees, in one step of its own motion.
constexpr float kWarpDistance = 3;
constexpr float kWarpAngle = 60;  ///< degrees

}  // namespace

void ReplicaMeter::Begin(Ref<DuelSession> session, Ref<CreatureBody> own, Ref<CreatureBody> replica) {
    _session = session;
    _own = own;
    _replica = replica;
    session->RegisterHandler(DuelSession::eMessage::Sighting, senders::Anyone, this, &ReplicaMeter::RecvSighting);
}

ReplicaMeter::Sighting ReplicaMeter::Sight(const CreatureBody& creature) {
    using namespace std::chrono;
    const RigidBody& shell = *creature.mainRigidbody();
    return {duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count(), shell.position(),
            shell.rotation()};
}

void ReplicaMeter::OnStep() {
    if (!_own || !_replica) {
        return;
    }
    const Sighting now = Sight(*_replica);
    if (!_track.empty()) {
        CountWarps(_track.back(), now);
    }
    _track.push_back(now);
    // Checked after the push, so a sighting goes out when the track holds 5, 10, 15 entries and so
    // on.
    if (_track.size() % kStepsPerSighting == 0) {
        SendSighting(Sight(*_own));
    }
}

void ReplicaMeter::CountWarps(const Sighting& before, const Sighting& now) {
    // A step counts in one tally at most: a jump of 4 with a turn of 90 degrees is a warp, not a
    // turn warp.
    if (Distance(before.position, now.position) > kWarpDistance) {
        ++_warps;
    } else if (Angle(before.rotation, now.rotation) > kWarpAngle) {
        ++_turnWarps;
    }
}

void ReplicaMeter::SendSighting(const Sighting& sighting) {
    MessageWriter writer = NetworkManager::StartMessage(DuelSession::eMessage::Sighting);
    writer.WriteInt64(sighting.microseconds);
    writer.WriteVector3(sighting.position);
    _session->Send(writer, eNetworkChannels::Reliable);
    _sentBytes += writer.bytes().size();
}

void ReplicaMeter::RecvSighting(MessageReader& reader) {
    const int64_t moment = reader.ReadInt64();
    const Vector3 owner = reader.ReadBoundedVector3();

    // Where the replica stood at that same moment, so that the network's delay counts against it.
    const auto later = std::ranges::upper_bound(_track, moment, {}, &Sighting::microseconds);
    // `later` is the first entry after the moment, so the one before it is wanted: with entries at
    // 100, 200 and 300, moment 250 takes 200. A moment before the first entry is dropped, as is
    // whatever arrives after End.
    if (_own && later != _track.begin()) {
        _strays.push_back(Distance(std::prev(later)->position, owner));
    }
}

void ReplicaMeter::Report(Json& report) const {
    report.Set("stray", Json::Object{{"median", Rounded(Percentile(_strays, 0.5f), 0.01)},
                                     {"p95", Rounded(Percentile(_strays, 0.95f), 0.01)},
                                     {"samples", static_cast<int>(_strays.size())}});
    report.Set("warps", _warps);
    report.Set("turn_warps", _turnWarps);
}

}  // namespace zentrox
