#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace zentrox {

class RigidBody;

/// A group of bodies with one kinematic switch.
class RigidBodies : public Component {
public:
    const std::vector<Ref<RigidBody>>& bodies() const { return _bodies; }

    bool isKinematic() const { return _isKinematic; }
    virtual void SetKinematic(bool kinematic);

protected:
    void ListFields(FieldList& fields) override;

    std::vector<Ref<RigidBody>> _bodies;

private:
    bool _isKinematic = false;
};

/// A group whose masses follow their creature's.
class RigidBodiesMass : public RigidBodies {
public:
    /// A share of the masses that the bodies started with. Nothing happens before the start.
    virtual void SetMassRatio(float ratio);

protected:
    void OnStart() override;

private:
    std::vector<float> _masses;
};

/// The same with a factor of its own.
class RigidBodiesMassMultiply : public RigidBodiesMass {
public:
    void SetMassRatio(float ratio) override { RigidBodiesMass::SetMassRatio(_multiply * ratio); }

protected:
    void ListFields(FieldList& fields) override;

private:
    float _multiply = 1;
};

}  // namespace zentrox
