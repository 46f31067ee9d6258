#include "online/transport/lossy_link.h"

namespace zentrox {

namespace {

/// The longest extra delay of a repeated or held-up block: enough for the next state update to overtake it.
constexpr float kMaxHoldUp = 0.2f;  // seconds

}  // namespace

void LossyLink::Post(const Block& block, float now) {
    _postedBytes += block.bytes.size();
    float arrival = now + _conditions.delay;

    if (block.channel != eNetworkChannels::Reliable) {
        if (_random.Value() < _conditions.loss) {
            return;
        }
        if (_random.Value() < _conditions.loss / 2) {
            _underWay.emplace(arrival + _random.Value() * kMaxHoldUp, block);
        }
        if (_random.Value() < _conditions.loss / 2) {
            arrival += _random.Value() * kMaxHoldUp;
        }
    }
    _underWay.emplace(arrival, block);
}

std::vector<LossyLink::Block> LossyLink::TakeArrived(float now) {
    std::vector<Block> arrived;
    while (!_underWay.empty() && _underWay.begin()->first <= now) {
        arrived.push_back(std::move(_underWay.extract(_underWay.begin()).mapped()));
    }
    return arrived;
}

void LossyLink::DropBlocksFor(int client) {
    std::erase_if(_underWay, [client](const auto& entry) { return entry.second.client == client; });
}

}  // namespace zentrox
