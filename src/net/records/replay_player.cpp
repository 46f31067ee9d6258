/*
 * Samples a creature's action flags and periodic records into two byte streams, and later plays
 * those streams back into another creature. Both streams have the same shape, a time followed by
 * its data, so one `Advance` serves both tracks through a pointer to the method that reads the
 * data. The recorder and the player each count time from their own `Initialize`, which therefore
 * has to come before the first step.
 */
#include "net/records/replay_player.h"

#include "net/network_platform_behaviour.h"

namespace zentrox {

REGISTER_COMPONENT(ReplayRecorder);
REGISTER_COMPONENT(ReplayPlayer);

void ReplayRecorder::ListFields(FieldList& fields) { fields.Add("_interval", _interval); }

void ReplayRecorder::Initialize(const PlayerInfo& slot) {
    replayStream.SetInfo(slot);
    _time = Time::now();
}

void ReplayRecorder::OnStep() {
    // `std::exchange` stores the new flags and returns the old ones, so an entry is written only
    // on a change. Flags that start as `None` write nothing until they first differ.
    if (const ActionFlags flags = calcFlag(); std::exchange(prevFlag, flags) != flags) {
        _flagStream.WriteFloat(recordTime());
        _flagStream.WriteUInt32(static_cast<std::uint32_t>(flags));
        ++replayStream.flagCount;
    }

    _timeAfterRecord += Time::kStepSeconds;
    if (_timeAfterRecord > _interval) {
        _timeAfterRecord = 0;
        _serializeStream.WriteFloat(recordTime());
        Serialize(_serializeStream);
        ++replayStream.serializeCount;
    }
}

ReplayStream ReplayRecorder::SaveStream() const {
    ReplayStream stream = replayStream;
    // The entries are copied, not taken, so recording can go on and a later call returns a longer
    // stream.
    stream.flagStream = _flagStream.bytes();
    stream.serializeStream = _serializeStream.bytes();
    return stream;
}

ReplayPlayer::Track::Track(ByteView bytes, int count)
    : reader(bytes), entriesLeft(count), state(count > 0 ? ReadingState::Time : ReadingState::Finished) {}

void ReplayPlayer::Initialize(ReplayStream stream) {
    // The stream moves into the member first, because the tracks are built from the member's bytes
    // and the parameter no longer holds them.
    _replayStream = std::move(stream);
    _flagStream = {_replayStream.flagStream, _replayStream.flagCount};
    _serializeStream = {_replayStream.serializeStream, _replayStream.serializeCount};
    _startTime = Time::now();
}

bool ReplayPlayer::isFinished() const {
    return _flagStream.state == ReadingState::Finished && _serializeStream.state == ReadingState::Finished;
}

void ReplayPlayer::OnStart() {
    RecordPlayer::OnStart();

    // A replayed creature decides nothing for itself.
    for (const Ref<INetworkPlatformBehaviour>& behaviour : GetComponents<INetworkPlatformBehaviour>()) {
        behaviour->SetLocal(false, false);
    }
}

void ReplayPlayer::OnStep() {
    // Comparing before and after makes the end fire once. A stream without entries is finished
    // from the start and never gets here.
    const bool wasFinished = isFinished();
    Advance(_flagStream, &ReplayPlayer::ReadFlags);
    Advance(_serializeStream, &ReplayPlayer::Deserialize);
    if (!wasFinished && isFinished()) {
        Log::Info("The replay of {0} has played to its end at {1:F1} s", name(), playTime());
        // Past its last record nothing pulls the creature back, and a walk cut short would carry it on for ever.
        StopMoving();
    }
    RecordPlayer::OnStep();
}

// Takes at most one transition a call, so an entry needs two steps or more: a time of 1.2 is read
// on one step, and its data on a later one, once `playTime()` has passed 1.2.
void ReplayPlayer::Advance(Track& track, void (ReplayPlayer::*readEntry)(MessageReader&)) {
    try {
        if (track.state == ReadingState::Time) {
            track.nextTime = track.reader.ReadFloat();
            track.state = ReadingState::Wait;
        } else if (track.state == ReadingState::Wait && playTime() > track.nextTime) {
            (this->*readEntry)(track.reader);
            track.state = --track.entriesLeft > 0 ? ReadingState::Time : ReadingState::Finished;
        }
    } catch (const MessageError& error) {
        // Only the damaged track ends; the other plays on, and `isFinished` can still become true.
        Log::Warning("The replay of {0} is damaged: {1}", name(), error.what());
        track.state = ReadingState::Finished;
    }
}

void ReplayPlayer::ReadFlags(MessageReader& reader) { _flag = static_cast<ActionFlags>(reader.ReadUInt32()); }

}  // namespace zentrox
