#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class GadgetGun;
class LineRenderer;

/// The aiming laser of a gun in a player's claw. When the straight ray misses, it bends towards the point that it last
/// met, or towards the holder's target, by a limited angle; the gun's next shot then follows the bent laser.
class LaserPointer : public Component {
public:
    static constexpr float maxDistance = 30;

    /// Bends a shot the way that the laser was bent in the last frame.
    void Modify(Vector3& direction) const {
        if (_prevMod) {
            direction = _prevDirection;
        }
    }
    bool isBent() const { return _prevMod; }

protected:
    void ListFields(FieldList& fields) override;
    void OnLateFrame() override;

private:
    void SetMuzzle(Ref<Transform> muzzle);
    void SetColor(int index);
    void Hide();
    void OnHit(float distance, Vector3 point);
    void OnMiss();

    Ref<GadgetGun> _gadget;
    Ref<LineRenderer> _renderer;    ///< two points in its own space, along its forward axis
    std::vector<Color> _rayColors;  ///< on a target, and on none
    float firstAngle = 30;          ///< degrees that it bends towards the holder's target
    float secondAngle = 75;         ///< and towards the point last met

    Ref<Transform> _currentMuzzule;
    bool _prevMod = false;
    Vector3 _prevDirection;
    bool _prevHit = false;
    Vector3 _prevHitPos;
    int _color = -1;
};

}  // namespace zentrox
