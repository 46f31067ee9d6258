#pragma once

#include "engine/scene/component.h"
#include "input/buttons.h"

namespace zentrox {

class Text;
class UILeftOrRight;
class uGuiPadSelection;

/// The settings' page that lists what each control of the device in use does, with the pictures of its buttons. It
/// follows a change of device while it is open, and a change of bindings. It chooses the touch layout of a battle, and
/// on the desktop it opens the remapping page.
class UIControlsPage : public Component {
public:
    /// The rows, in their order on the page, whose names the page's layout gives.
    enum class eControl { Walk, Dash, Arms, Punch, Guard, Pickup, Throw, Climb, Camera, Hyper, GetUp, Pause, Num };
    MEMBER_ENUM(eDevice, int, Pad, Keys, Touch);

    static eDevice DeviceInUse();
    /// What the row says on the device in use: its buttons' glyphs, or words. Empty when the device has no such thing.
    static std::string Describe(eControl control);

    /// The name of the touch layout chosen.
    static std::string LayoutName();

    void Back();
    void ToRemapping();
    void StepLayout(int direction);

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnEnable() override;
    void OnFrame() override;

private:
    void OnStart() override;
    void Show(eDevice device);

    Ref<uGuiPadSelection> _padsel;
    std::vector<Ref<Text>> _values;  ///< one for each row
    std::vector<Ref<SceneObject>> _rows;
    Ref<UILeftOrRight> _layoutUI;
    Ref<SceneObject> _remapButton;
    Ref<SceneObject> _layoutNote;  ///< says, in a lesson, that the layout chosen waits for the next battle
    Ref<uGuiPadSelection> _remapping;
    std::optional<eDevice> _shown;
};

}  // namespace zentrox
