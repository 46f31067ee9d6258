#pragma once

#include "net/network_platform_behaviour.h"

namespace zentrox {

class CreatureBody;
class InputBase;

/// Lets a creature revive a dead team mate, by standing over it until half of its damage is gone.
class ResurrectAction : public NetworkPlatformBehaviour {
public:
    Ref<CreatureBody> body() const { return _body; }
    /// The team mate within reach, if there is one.
    Ref<ResurrectAction> resurrectingTarget() const { return _resurrectingTarget; }
    /// How far its revival has come; 1 is done.
    float resurrectingRatio() const;
    /// How far this creature's own has.
    float recovRatio() const { return _recovRatio; }
    void SetRecovRatio(float ratio) { _recovRatio = ratio; }

protected:
    void OnStart() override;
    void OnStep() override;

private:
    static constexpr uint8_t MsgRecovRatio = 1;

    void FindTarget();
    void Revive(ResurrectAction& target);
    void SendRecov();
    void RecvRecov(MessageReader& reader);

    Ref<InputBase> _inputBase;
    Ref<CreatureBody> _body;
    Ref<ResurrectAction> _resurrectingTarget;
    float _ratio = 0;             ///< seconds for which the input has been held
    float _startDamageCount = 0;  ///< the target's, when it came within reach
    float _recovRatio = 0;
    float _recovSended = 0;
};

}  // namespace zentrox
