#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "input/buttons.h"

namespace zentrox {

class Animator;
class Image;

/// Which controller a picture draws.
NAMED_ENUM(ePADTYPE, int, PAD, KEYBOARD, PS4);

/// How the highlighted buttons of a picture blink.
/// - `CONTINUOUS`: always lit.
/// - `OFF_AND_ON`: all together, about 1.05 s lit and as long dark.
/// - `SINGLE`: one after another, 0.5 s each.
/// - `DOUBLE`: one after another, 2 s each, with two short flashes in it.
NAMED_ENUM(BLINK_PETTERN, int, CONTINUOUS, OFF_AND_ON, SINGLE, DOUBLE);

/// A picture of a controller that asks the player to press some of its buttons by making them blink. Lessons and the
/// remapping screen pass buttons after the player's own remapping.
class IPadGUI {
public:
    virtual ~IPadGUI() = default;

    /// Highlights exactly these buttons; an empty list clears the highlight and leaves the picture shown or hidden as
    /// it was. `anim` is unused.
    virtual void SetBlight(const std::vector<eBUTTONS>& buts, const std::string& anim, BLINK_PETTERN pettern) = 0;
    /// Highlights one button. `Num` (or any side button) clears the highlight.
    virtual void SetBlight(eBUTTONS but, const std::string& anim, BLINK_PETTERN pettern) = 0;
    virtual ePADTYPE padType() const = 0;
    /// The player whose controller it is.
    virtual int cameraIndex() const = 0;
    /// Callers show and hide the picture through its object.
    virtual SceneObject* gameObject() = 0;
    /// The buttons highlighted now, in the order given.
    virtual const std::vector<eBUTTONS>& selectedButtons() const = 0;
};

/// The blink rule that the pictures share.
class PadGUIBase : public Component {
public:
    /// Whether the highlighted button at this position of `selectedButtons` is lit at unscaled time `t`.
    static bool IsBlinking(BLINK_PETTERN pettern, int index, int count, float t);
    /// The same, now.
    bool IsBlinking(int index) const;
    /// Between yellow (0) and red (1) at (cos(5 t) + 1) / 2.
    static Color BlinkColor(Color yellow, Color red, float t);

protected:
    void OnCreate() override;
    /// Unscaled seconds since the picture was made.
    float blinkTime() const;

    BLINK_PETTERN _blinkPettern = BLINK_PETTERN::CONTINUOUS;
    std::vector<eBUTTONS> _selectedButtons;  ///< empty when nothing is highlighted
    float _timeOrigin = 0;
};

/// The flat picture of a pad: one image for each button, indexed by the button.
class PadGUI : public PadGUIBase, public IPadGUI {
public:
    /// The pictures that have started, in that order.
    static std::vector<IPadGUI*> Instances();
    /// The first started picture of that type, or null.
    static IPadGUI* GetSuitable(ePADTYPE padtype);

    /// The base colour for a button that is not lit, else the blink colour.
    Color GetBlinkColor(int index) const;
    /// Draws that family of pads where the picture has drawings of it.
    void SetPadType(eControllerType padtype);

    void SetBlight(const std::vector<eBUTTONS>& buts, const std::string& anim, BLINK_PETTERN pettern) override;
    void SetBlight(eBUTTONS but, const std::string& anim, BLINK_PETTERN pettern) override;
    ePADTYPE padType() const override { return _type; }
    int cameraIndex() const override { return _cameraIndex; }
    void SetCameraIndex(int player) { _cameraIndex = player; }
    SceneObject* gameObject() override { return &object(); }
    const std::vector<eBUTTONS>& selectedButtons() const override { return _selectedButtons; }

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    /// Gives every button image the base colour.
    void ResetImages() const;

    ePADTYPE _type = ePADTYPE::PAD;
    std::vector<Ref<Image>> _images;  ///< by button; entries may be empty
    std::vector<Ref<Image>> _fixedImages;
    Color _baseColor{1, 1, 1, 0.7f};
    Color _yellowColor{1, 0.9216f, 0.0157f, 1};
    Color _redColor{1, 0, 0, 1};
    Ref<Animator> _animator;
    eControllerType _controllerType = eControllerType::Xbox;
    int _cameraIndex = 0;

private:
    static inline std::vector<PadGUI*> _list;
};

/// The picture of the keyboard and the mouse. A pad button lights the keys and mouse buttons that the first player's
/// maps bind to its action; all blink together.
class PadGUIkeyboard : public Component, public IPadGUI {
public:
    /// The picture of one key or mouse element, named as the input maps name it.
    struct ImageSet {
        std::string _key;
        Ref<Image> _image;
        void ListFields(FieldList& fields);
    };

    void SetBlight(const std::vector<eBUTTONS>& buts, const std::string& anim, BLINK_PETTERN pettern) override;
    void SetBlight(eBUTTONS but, const std::string& anim, BLINK_PETTERN pettern) override;
    ePADTYPE padType() const override { return ePADTYPE::PAD; }
    int cameraIndex() const override { return 0; }
    SceneObject* gameObject() override { return &object(); }
    const std::vector<eBUTTONS>& selectedButtons() const override { return _buttons; }

    /// Darkens every key.
    void Clear();
    /// Lights the keys that give this button.
    void AddButtonBlight(eBUTTONS but);
    /// Shows the mouse moving for the camera's buttons.
    void PlayAnimator(eBUTTONS but) const;
    Color GetBlinkColor() const;
    /// The images lit now.
    const std::vector<Ref<Image>>& selectedKeys() const { return _selectedKeys; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnFrame() override;

private:
    Ref<Image> FindImage(std::string_view key) const;
    void Light(const Ref<Image>& image);

    std::vector<ImageSet> _imageSet;
    std::map<std::string, Ref<Image>, std::less<>> _imageDic;
    std::vector<eBUTTONS> _buttons;
    std::vector<Ref<Image>> _selectedKeys;
    Color _baseColor{1, 1, 1, 0.7f};
    Color _yellowColor{1, 0.9216f, 0.0157f, 1};
    Color _redColor{1, 0, 0, 1};
    Ref<Animator> _animator;
    float _timeOrigin = 0;
};

/// The pad's picture and the keyboard's together, showing the one for the device in use. When the device changes the
/// other takes over the highlighted buttons; callers show and hide both through this one.
class PadGUIDeviceSwitch : public Component, public IPadGUI {
public:
    void SetBlight(const std::vector<eBUTTONS>& buts, const std::string& anim, BLINK_PETTERN pettern) override;
    void SetBlight(eBUTTONS but, const std::string& anim, BLINK_PETTERN pettern) override;
    ePADTYPE padType() const override { return current().padType(); }
    int cameraIndex() const override { return current().cameraIndex(); }
    SceneObject* gameObject() override { return &object(); }
    const std::vector<eBUTTONS>& selectedButtons() const override { return current().selectedButtons(); }

    /// Whether the keyboard's picture is the one shown.
    bool keyboardMouse() const { return _keyboardMouse; }

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnFrame() override;

private:
    IPadGUI& current() const;
    void Checkkeyboard();

    Ref<PadGUI> _padGui;
    Ref<PadGUIkeyboard> _keyboardGui;
    bool _keyboardMouse = false;
    BLINK_PETTERN _pettern = BLINK_PETTERN::CONTINUOUS;
};

}  // namespace zentrox
