/*
 * Counts each peer's warnings in spells, a new one starting with the first warning after the old
 * has run out.
 */
#include "net/session/peer_warnings.h"

#include "engine/core/log.h"

namespace zentrox {

bool PeerWarnings::Admit(int peer, float now) {
    const std::scoped_lock lock(_mutex);
    const auto [found, isNew] = _spells.try_emplace(peer, Spell{.start = now});
    Spell& spell = found->second;
    if (now >= spell.start + kSpellSeconds) {
        spell = {.start = now};
    }
    // The equality lets the notice through once a spell, on the 11th call; the first 10 are
    // admitted.
    if (++spell.count == kWarningsPerSpell + 1) {
        Log::Warning("{0} has caused {1} log lines in {2} s; more are not logged for now", peer, kWarningsPerSpell,
                     kSpellSeconds);
    }
    return spell.count <= kWarningsPerSpell;
}

void PeerWarnings::Clear() {
    const std::scoped_lock lock(_mutex);
    _spells.clear();
}

}  // namespace zentrox
