#pragma once

#include <vector>

#include "engine/physics/contact.h"

namespace zentrox {

/// A component that a `CollisionAction` may be told to pass lasting contacts to.
class IOnCollisionStay {
public:
    virtual void OnCollisionStay(const Collision& collision) = 0;

protected:
    ~IOnCollisionStay() = default;
};

/// Relays the contacts of its object to an owner that sits elsewhere.
class CollisionAction : public Component, public ContactListener {
public:
    void OnContactBegin(const Collision& collision) override { onCollisionEnter.Raise(collision); }
    void OnContactStay(const Collision& collision) override;

    Event<const Collision&> onCollisionEnter;
    Event<const Collision&> onCollisionStay;

protected:
    void ListFields(FieldList& fields) override;

private:
    std::vector<Ref<IOnCollisionStay>> _collisionStay;
};

}  // namespace zentrox
