#pragma once

#include "net/network_platform_behaviour.h"
#include "net/records/record_player.h"

namespace zentrox {

/// Sends its creature's records and action flags, or on a replica plays those that arrive.
class NetworkRecordPlayer : public RecordPlayer, public INetworkPlatformBehaviour {
public:
    /// The sub-id of the message that carries changed flags.
    static constexpr std::uint8_t msgFlag = 1;

    bool isReady() const override { return true; }
    void OnIdentityReady(Ref<NetworkPlatformIdentity> identity) override;
    bool removeWithIdentity() const override { return true; }
    bool isLocal() const override { return _isLocal; }
    void SetLocal(bool local, bool modi) override;
    bool needUpdateSerialize() const override { return true; }
    float intervalMultiplier() const override { return 1; }
    bool OnSerialize(MessageWriter& writer) override;
    void OnDeserialize(MessageReader& reader) override { Deserialize(reader); }
    std::optional<eSender> SendersOf(SubId subId) const override;

protected:
    void OnStep() override;

private:
    bool isIdentityLocal() const;
    void SendFlag();
    void RecvFlag(MessageReader& reader);

    Ref<NetworkPlatformIdentity> _identity;
    bool _isLocal = true;
};

}  // namespace zentrox
