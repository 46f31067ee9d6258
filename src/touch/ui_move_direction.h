#pragma once

#include <array>

#include "engine/scene/component.h"
#include "engine/ui/sprite.h"
#include "input/player/input_player.h"

namespace zentrox {

class Animator;
class Image;

/// Shows on a player's HUD which way the creature turns and, with the manual touch layout, which way it walks.
class UIMoveDirection : public Component {
public:
    void SetCreatureBody(Ref<CreatureBody> body) { creatureBody = body; }
    void SetDirectionAnalog(Vector3 direction);
    /// Tilts the arrow for a dash along a diagonal.
    void SetJumpingDirection(eDIRECTION direction);
    /// Turns the circle by that many degrees in each frame; with the mouse, lights the mouse stick's turn mark.
    void SetRotY(float rotY);
    /// Points the arrow along a button of the d-pad, or hides it for `Num`. With `side` the creature walks sideways,
    /// and the arrow is flipped to lie on the side towards which it turns.
    void SetDirection(eBUTTONS button, float rotY, bool side);
    eBUTTONS currentAutoDirection() const { return _currentAutoDirection; }
    float rotY() const { return _rotY; }

protected:
    void ListFields(FieldList& fields) override;
    void OnFrame() override;

private:
    void SetDirectionAngle(float degrees) const;

    Ref<Image> _image;               ///< the arrow, which points right
    std::array<Sprite, 2> _sprites;  ///< on the ground, and in the air
    Ref<Animator> _animator;         ///< the arrow's, with the states "moving" and "jumping"; may be missing
    Ref<Transform> _rotYCircle;

    Ref<CreatureBody> creatureBody;
    float _rotY = 0;                                 ///< degrees by which the circle turns in each frame
    bool _jumping = false;                           ///< the arrow plays "jumping"
    eBUTTONS _currentAutoDirection = eBUTTONS::Num;  ///< the button that the arrow last showed
};

}  // namespace zentrox
