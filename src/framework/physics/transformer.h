#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class RigidBody;

/// Tells procedural animation how its object moves. This one reports the object's rigid body.
class Transformer : public Component {
public:
    virtual void UpdateTransform() {}
    virtual Vector3 velocity() const;
    virtual Vector3 angularVelocity() const;
    /// The speed as a share of the top speed.
    virtual float speedRatio() const { return 1; }

    Vector3 localVelocity() const { return transform().DirectionToLocal(velocity()); }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;

    Ref<RigidBody> m_rigidBody;
    bool _active = true;
};

}  // namespace zentrox
