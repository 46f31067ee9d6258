#pragma once

#include <vector>

#include "engine/core/json.h"
#include "engine/scene/component.h"

namespace zentrox {

class CreatureBody;
class DuelSession;
class MessageReader;

/// Measures how well the opponent's replica follows its owner. Each side tells the other where its fighter was at
/// which moment, so both must run on one machine, whose clock they share.
class ReplicaMeter : public Component {
public:
    void Begin(Ref<DuelSession> session, Ref<CreatureBody> own, Ref<CreatureBody> replica);
    void End() { _own = nullptr; }

    /// What the meter itself has sent, which is no part of the game's traffic.
    size_t sentBytes() const { return _sentBytes; }
    /// Adds what was measured to the arena's report.
    void Report(Json& report) const;

protected:
    void OnStep() override;

private:
    struct Sighting {
        int64_t microseconds;
        Vector3 position;
        Quaternion rotation;
    };

    static Sighting Sight(const CreatureBody& creature);
    void CountWarps(const Sighting& before, const Sighting& now);
    void SendSighting(const Sighting& sighting);
    void RecvSighting(MessageReader& reader);

    Ref<DuelSession> _session;
    Ref<CreatureBody> _own;
    Ref<CreatureBody> _replica;
    std::vector<Sighting> _track;  ///< of the replica, at every step
    std::vector<float> _strays;
    int _warps = 0;
    int _turnWarps = 0;
    size_t _sentBytes = 0;
};

}  // namespace zentrox
