#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/math/random.h"
#include "net/message_types.h"

namespace zentrox {

/// How badly a simulated network treats what one peer sends.
struct LinkConditions {
    float delay = 0;  ///< seconds, one way

    /// The share of unreliable blocks that is lost, from 0 to 1. Half as many are repeated, and half as many held up.
    float loss = 0;

    std::uint64_t seed = 1;
};

/// The blocks that are under way on a simulated network. Reliable ones are only delayed.
class LossyLink {
public:
    struct Block {
        std::optional<int> client;  ///< empty for all peers
        Bytes bytes;
        eNetworkChannels channel;
    };

    explicit LossyLink(const LinkConditions& conditions) : _conditions(conditions), _random(conditions.seed) {}

    /// Sends a block on its way at the given time, in seconds.
    void Post(const Block& block, float now);

    /// Removes and returns the blocks that have arrived by the given time, in order of arrival.
    std::vector<Block> TakeArrived(float now);

    /// Forgets what is under way to a client that has left, lest the next holder of its index get it.
    void DropBlocksFor(int client);

    std::size_t postedBytes() const { return _postedBytes; }

private:
    LinkConditions _conditions;
    RandomStream _random;                   ///< apart from the game's numbers, which the losses must not disturb
    std::multimap<float, Block> _underWay;  ///< by time of arrival
    std::size_t _postedBytes = 0;
};

}  // namespace zentrox
