#pragma once

#include <map>
#include <mutex>

namespace zentrox {

/// Lets each peer cause a few warnings at a time, so that one who sends nothing but faults cannot flood the log.
/// Safe from any thread.
class PeerWarnings {
public:
    static constexpr int kWarningsPerSpell = 10;
    static constexpr float kSpellSeconds = 10;  ///< unscaled seconds

    /// Whether a warning about this peer may be logged now. The first that may not is replaced by a notice of its own.
    bool Admit(int peer, float now);
    void Clear();

private:
    struct Spell {
        float start = 0;
        int count = 0;
    };

    std::mutex _mutex;
    std::map<int, Spell> _spells;  ///< by peer
};

}  // namespace zentrox
