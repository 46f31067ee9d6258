#pragma once

#include "engine/physics/contact.h"
#include "gadgets/breakables/breakable_interfaces.h"
#include "net/network_platform_behaviour.h"

namespace zentrox {

/// A prop that creatures and their gadgets wear down, and that then gives way to a broken version of itself.
class Breakable : public NetworkPlatformBehaviour, public IBreakable, public ContactListener {
public:
    void AddVelocityDamage(float rate) override;
    bool isBroken() const override { return _isBroken; }
    void Break(bool effect, bool networkForce) override;

    void OnContactStay(const Collision& collision) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

    /// Called once.
    virtual void BreakReal();

    Ref<SceneObject> _breakObject;  ///< inactive until the break

private:
    static constexpr uint8_t MSG_BREAK = 0;

    void BreakOnce();
    void RecvBreak(MessageReader& reader);

    /// The distance that must be rubbed along it. One touch of a blast takes 200.
    float _tough = 10;
    bool _isBroken = false;
};

/// One that stays, and drops a part that was held still.
class BreakableKinematic : public Breakable {
protected:
    void BreakReal() override;
};

}  // namespace zentrox
