#pragma once

#include "engine/physics/joint.h"
#include "net/network_platform_behaviour.h"

namespace zentrox {

class CreatureBody;

/// Circles the arena, and carries one creature into it.
///
/// TODO(campaign): its flight, its rescues and its state message.
class Dragon : public NetworkPlatformBehaviour {
public:
    Ref<Joint> joint() const { return _joint; }
    Ref<CreatureBody> master() const { return _master; }
    void SetMaster(Ref<CreatureBody> body) { _master = body; }

protected:
    void ListFields(FieldList& fields) override;

private:
    Ref<Joint> _joint;  ///< the carrying point
    Ref<CreatureBody> _master;
};

}  // namespace zentrox
