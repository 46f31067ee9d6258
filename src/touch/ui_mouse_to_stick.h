#pragma once

#include <array>

#include "engine/assets/asset.h"
#include "engine/core/math/vector.h"
#include "framework/singletons/singleton_behaviour_dont_destroy.h"

namespace zentrox {

class Image;
class Material;

/// The mouse as a stick, drawn: while the mouse steers the arms, a cursor inside a ring stands where the stick is
/// pushed, and a pointer shows which way. Beside it a mark lights for each way the creature turns. Out of a fight the
/// cursor eases back to the mouse.
class UIMouseToStick : public SingletonBehaviourDontDestroy<UIMouseToStick> {
public:
    /// Lights the turn mark of a side: 0 left, 1 right, 2 neither.
    void SetLR(int side);

    /// The stick's push, no longer than 1; centred out of a fight.
    Vector2 inputVector() const { return _inputVector; }
    /// Where the cursor is drawn, in units of a screen 1080 high from the bottom left.
    Vector2 cursorPos() const;
    /// The middle of the screen in the same units.
    static Vector2 center();

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnLateFrame() override;

private:
    static bool isStickMode();
    static Vector2 MousePos();
    void ShowStick(Vector2 push);
    void EaseToMouse(Vector2 mouse);
    void DrawCursor(Vector2 position);
    void ShowSystemCursor(bool shown);

    Ref<Transform> _cursor;
    Ref<SceneObject> _areaRoot;  ///< all that is drawn; shown while the keyboard and mouse play
    Ref<SceneObject> _circle;
    Ref<Image> _direction;                ///< the pointer, whose material turns it
    std::array<Ref<SceneObject>, 2> _LR;  ///< the turn marks, left and right
    Vector2 _limits{200, 200};            ///< half the ring's width and height
    AssetRef<Material> _material;

    Vector2 _inputVector;
    Vector2 _virtualPos;
    float _virtualLerp = 1;  ///< how far the cursor has eased back to the mouse
    bool _isSystemCursorShown = true;
};

}  // namespace zentrox
