#pragma once

#include "framework/singletons/singleton_behaviour.h"
#include "gadgets/box.h"

namespace zentrox {

class CreatureBody;
class VoskAi;

/// Marks a round arena, so that the computer keeps off its edge, and runs the zone that closes in on a timed match.
class CenterOfStage : public SingletonBehaviour<CenterOfStage> {
public:
    /// What counts as outside: beyond the circle, beyond it or too high, or too high alone.
    MEMBER_ENUM(HeightDamage, int, None, Both, HeightOnly);

    /// Seconds of a match before the zone appears.
    static constexpr float zoneBeginSec = 30;

    /// The rules ask for a zone and this stage has one.
    static bool zoneExists();
    /// The radius at which the zone appears.
    float zoneRadius() const { return _zoneRadius; }
    /// These three are the largest float while they set no limit.
    float zoneCurrentRad() const;
    float zoneHeight() const;
    float zoneRange() const { return _heightDamage == HeightDamage::HeightOnly ? kMaxFloat : zoneCurrentRad(); }

    virtual Vector3 centerOfStage() const { return transform().position(); }
    /// With an `ai`, whether its creature would be safely clear of the edge there.
    virtual bool OnStage(Vector3 position, Ref<VoskAi> ai, float marginRatio = 1) const;
    /// When the creature must head back, writes which way that is in its own frame, and returns true.
    virtual bool ModAiDirection(Vector3& direction, Ref<VoskAi> ai) const;

protected:
    void ListFields(FieldList& fields) override;
    void OnStep() override;

private:
    bool IsOutsideZone(const CreatureBody& creature) const;
    void HurtOutsider(CreatureBody& creature) const;

    float _radius = 0;
    float _zoneRadius = 0;  ///< 0 for a stage without a zone
    float _zoneMinRadius = 20;
    HeightDamage _heightDamage = HeightDamage::None;
    float _heightMin = 15;
};

/// The same for an arena that is a box.
class AreaOfStage : public CenterOfStage {
public:
    Vector3 centerOfStage() const override { return transform().position() + _centerOfs; }
    bool OnStage(Vector3 position, Ref<VoskAi> ai, float marginRatio = 1) const override;
    bool ModAiDirection(Vector3& direction, Ref<VoskAi> ai) const override;
    /// Writes the level move that brings `position` to `margin` inside the arena. False when it needs none.
    bool ProjectToAreaMargin(Vector3& correction, Vector3 position, float margin) const;

protected:
    void ListFields(FieldList& fields) override;

private:
    Box _area;
    Vector3 _centerOfs;
    float _AiMarginMultiply = 5;  ///< body radii
};

}  // namespace zentrox
