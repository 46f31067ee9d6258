#pragma once

#include "net/message_reader.h"
#include "net/message_writer.h"
#include "net/records/record_player.h"
#include "net/records/replay_data.h"

namespace zentrox {

/// Records its creature for a replay: the action flags whenever they change, and a record at every interval.
class ReplayRecorder : public RecordPlayer {
public:
    /// Notes who is being recorded, and starts the clock.
    void Initialize(const PlayerInfo& slot);

    /// Scaled seconds since `Initialize`.
    float recordTime() const { return Time::now() - _time; }

    /// What has been recorded so far.
    ReplayStream SaveStream() const;

protected:
    void ListFields(FieldList& fields) override;
    void OnStep() override;

private:
    float _interval = 0.3f;  ///< seconds between two records
    float _time = 0;
    float _timeAfterRecord = 0;
    ActionFlags prevFlag = ActionFlags::None;
    ReplayStream replayStream;  ///< holds the counts, while the writers hold the entries
    MessageWriter _flagStream;
    MessageWriter _serializeStream;
};

/// Plays a recorded stream into its creature, as if a peer were sending it.
class ReplayPlayer : public RecordPlayer {
public:
    /// Starts playing from the beginning.
    void Initialize(ReplayStream stream);

    /// Scaled seconds since `Initialize`.
    float playTime() const { return Time::now() - _startTime; }

    /// Every entry has been played. The creature holds the last record's pose where the recording left it.
    bool isFinished() const;

protected:
    void OnStart() override;
    void OnStep() override;

private:
    enum class ReadingState { Time, Wait, Finished };

    /// The place reached in a list of entries, each of which is a time followed by its data.
    struct Track {
        Track() = default;
        Track(ByteView bytes, int count);

        MessageReader reader;
        int entriesLeft = 0;
        ReadingState state = ReadingState::Finished;
        float nextTime = 0;
    };

    void Advance(Track& track, void (ReplayPlayer::*readEntry)(MessageReader&));
    void ReadFlags(MessageReader& reader);

    ReplayStream _replayStream;
    float _startTime = 0;
    Track _flagStream;
    Track _serializeStream;
};

}  // namespace zentrox
