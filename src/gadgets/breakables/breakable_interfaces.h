#pragma once

namespace zentrox {

struct Collision;

/// Something that breaks when it is hit hard enough.
class IBreakable {
public:
    /// Wears it down at that rate for one physics step.
    virtual void AddVelocityDamage(float rate) = 0;
    virtual bool isBroken() const = 0;
    /// With `networkForce`, even a copy that does not own it may break it.
    virtual void Break(bool effect, bool networkForce) = 0;

protected:
    ~IBreakable() = default;
};

/// Something that shows where it was struck.
class IBrokenEffect {
public:
    virtual void Effect(const Collision& collision) = 0;

protected:
    ~IBrokenEffect() = default;
};

}  // namespace zentrox
