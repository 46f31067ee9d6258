#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class ParameterHolder;

/// Something that can say whether it is still in play.
class IAliveObject {
public:
    virtual bool isObjectAlive() const = 0;
    virtual const std::string& name() const = 0;

protected:
    ~IAliveObject() = default;
};

/// Alive from its creation to its destruction.
class AliveObject : public Component, public IAliveObject {
public:
    bool isObjectAlive() const override { return _isObjectAlive; }
    const std::string& name() const override { return Component::name(); }

protected:
    void OnCreate() override { _isObjectAlive = true; }
    void OnDestroy() override { _isObjectAlive = false; }

private:
    bool _isObjectAlive = false;
};

/// Names the creature to which a trigger sphere belongs.
class CollisionLodTrigger : public Component {
public:
    Ref<ParameterHolder> paramH() const { return _paramH; }
    void SetParamH(Ref<ParameterHolder> holder) { _paramH = holder; }

private:
    Ref<ParameterHolder> _paramH;
};

}  // namespace zentrox
