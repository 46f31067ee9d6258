#pragma once

#include <array>

#include "engine/core/math/color.h"
#include "touch/layouts/touch_screen_base.h"

namespace zentrox {

class Image;
class UiGroup;

/// The touch layout of the photo mode: a drag on the left half moves the photo camera, one on the right turns it, and
/// four buttons raise and lower it, hide the controls, and put it back. Any touch shows hidden controls again.
class UITouchToStickScreenPhotomode : public UITouchToStickScreenBase {
public:
    MEMBER_ENUM(eButtons, int, Up, Down, Eye, Reset);
    static constexpr int kButtonCount = 4;

    bool uiVisible() const;
    void SetUiVisible(bool visible) const;
    /// The first button whose circle holds the point, or -1.
    int CheckButton(Vector2 position) const;
    /// Half a push up or down while Up or Down is held; nothing while both or neither are.
    float GetTrigger() const;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnFrame() override;
    void BeginTouch(int fingerId, Vector2 position) override;
    void EndTouch(const ScreenTouch& touch) override;

private:
    static eTouchType KindOf(int button) { return eTouchType{2 + button}; }

    std::array<Ref<Image>, kButtonCount> _images;
    std::array<int, kButtonCount> buttonFinderId{-1, -1, -1, -1};
    std::vector<Vector3> _firstPosition;  ///< of each widget
    Ref<UiGroup> _group;
    Ref<SceneObject> _menu;  ///< marks the corner that brings the menu back, while the photo panel is hidden
    Color _buttonDefault;
};

}  // namespace zentrox
