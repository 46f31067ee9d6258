/*
 * Makes requested buttons blink on a picture of a pad or of the keyboard and mouse. `SetBlight`
 * stores the request, and `OnFrame` then recolours the images from unscaled time, so the blink
 * does not depend on the game's time scale. The pad's picture finds its images by button and
 * follows the blink pattern, while the keyboard's looks up the bound keys in the input maps and
 * ignores the pattern. The device switch forwards requests to whichever picture is in use and
 * hands the highlight over when the device changes.
 */
#include "input/pictures/pad_gui.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/controllers/controllers.h"
#include "engine/ui/image.h"
#include "input/control_manager.h"
#include "input/settings/ui_control_remapping.h"

namespace zentrox {
namespace {

constexpr float kBlinkSpeed = 5;        ///< of the colour between yellow and red, in radians a second
constexpr float kOffAndOnSpeed = 3;     ///< radians a second: about 1.05 s lit and as long dark
constexpr float kSingleSeconds = 0.5f;  ///< each button's turn
constexpr float kDoubleSeconds = 2;

// Guards the lookups that use a button as an index.
bool IsPadButton(eBUTTONS button) { return ToInt(button) >= 0 && ToInt(button) < kButtonCount; }

void Tint(const Ref<Image>& image, Color color) {
    if (image) {
        image->SetColor(color);
    }
}

}  // namespace

REGISTER_COMPONENT(PadGUI);
REGISTER_COMPONENT(PadGUIkeyboard);
REGISTER_COMPONENT(PadGUIDeviceSwitch);

// `index` is the place in the highlighted list, not the button. With `SINGLE` and three buttons, t
// = 1.2 gives floor(2.4) = 2, the last button, and t = 1.5 gives 3 % 3 = 0, the first again. An
// empty list is tested before the remainder, which would otherwise divide by zero.
bool PadGUIBase::IsBlinking(BLINK_PETTERN pettern, int index, int count, float t) {
    switch (pettern) {
        case BLINK_PETTERN::CONTINUOUS:
            return true;
        case BLINK_PETTERN::OFF_AND_ON:
            // The cosine starts at its peak, so the first lit stretch after t = 0 is only half as
            // long, about 0.52 s.
            return std::cos(kOffAndOnSpeed * t) >= 0;
        case BLINK_PETTERN::SINGLE:
            return count > 0 && index == static_cast<int>(std::floor(t / kSingleSeconds)) % count;
        case BLINK_PETTERN::DOUBLE: {
            const float slots = t / kDoubleSeconds;
            // The fraction of the current 2 s turn that has passed. The button is lit from 0.4 to
            // 0.8 s and from 1.2 to 1.6 s of its turn.
            const float f = slots - std::floor(slots);
            const bool flash = (f > 0.2f && f < 0.4f) || (f > 0.6f && f < 0.8f);
            return count > 0 && flash && index == static_cast<int>(std::floor(slots)) % count;
        }
    }
    return false;
}

bool PadGUIBase::IsBlinking(int index) const {
    return IsBlinking(_blinkPettern, index, static_cast<int>(_selectedButtons.size()), blinkTime());
}

// Starts at red, since cos(0) = 1 gives a share of 1, and reaches yellow about 0.63 s later.
Color PadGUIBase::BlinkColor(Color yellow, Color red, float t) {
    return Lerp(yellow, red, (std::cos(kBlinkSpeed * t) + 1) / 2);
}

// Counted from creation and not from each request, so a new highlight can begin in the middle of a
// blink.
void PadGUIBase::OnCreate() { _timeOrigin = Time::unscaledNow(); }

float PadGUIBase::blinkTime() const { return Time::unscaledNow() - _timeOrigin; }

std::vector<IPadGUI*> PadGUI::Instances() { return {_list.begin(), _list.end()}; }

IPadGUI* PadGUI::GetSuitable(ePADTYPE padtype) {
    const auto found = std::ranges::find_if(_list, [&](const PadGUI* gui) { return gui->padType() == padtype; });
    return found == _list.end() ? nullptr : *found;
}

void PadGUI::ListFields(FieldList& fields) {
    fields.Add("_type", _type);
    fields.Add("_images", _images);
    fields.Add("_fixedImages", _fixedImages);
    fields.Add("_baseColor", _baseColor);
    fields.Add("_yellowColor", _yellowColor);
    fields.Add("_redColor", _redColor);
    fields.Add("_animator", _animator);
    fields.Add("_controllerType", _controllerType);
    fields.Add("cameraIndex", _cameraIndex);
}

Color PadGUI::GetBlinkColor(int index) const {
    return IsBlinking(index) ? BlinkColor(_yellowColor, _redColor, blinkTime()) : _baseColor;
}

// The type is stored even when there is no animator or no drawing for it; the animator then keeps
// what it was showing.
void PadGUI::SetPadType(eControllerType padtype) {
    _controllerType = padtype;
    if (_animator && (padtype == eControllerType::PS4 || padtype == eControllerType::Xbox)) {
        _animator->Play(padtype == eControllerType::PS4 ? "DualShock" : "Xbox");
    }
}

void PadGUI::OnEnable() {
    if (_controllerType != eControllerType::Undef) {
        SetPadType(_controllerType);
    }
}

void PadGUI::OnStart() {
    // A picture joins the list here and not on creation, so `GetSuitable` cannot find it before it
    // has started. `OnDestroy` must take it out again, because the list holds plain pointers.
    _list.push_back(this);
    ResetImages();
    for (const Ref<Image>& image : _fixedImages) {
        Tint(image, _baseColor);
    }
}

void PadGUI::OnDestroy() { std::erase(_list, this); }

void PadGUI::ResetImages() const {
    for (const Ref<Image>& image : _images) {
        Tint(image, _baseColor);
    }
}

void PadGUI::SetBlight(const std::vector<eBUTTONS>& buts, const std::string& /*anim*/, BLINK_PETTERN pettern) {
    if (!buts.empty() && buts == _selectedButtons) {
        return;  // asked every frame: the blink runs on
    }
    // Buttons that leave the highlight would otherwise keep their last blink colour, as `OnFrame`
    // paints only the selected ones.
    ResetImages();
    _selectedButtons = buts;
    _blinkPettern = pettern;
    if (!buts.empty()) {
        object().SetActive(true);
    }
}

void PadGUI::SetBlight(eBUTTONS but, const std::string& anim, BLINK_PETTERN pettern) {
    _blinkPettern = pettern;
    if (IsPadButton(but)) {
        if (!(object().activeSelf() && _selectedButtons.size() == 1 && _selectedButtons[0] == but)) {
            SetBlight(std::vector{but}, anim, pettern);
        }
        return;
    }
    // Not a pad button: the highlight goes, but the picture stays shown or hidden as it was.
    ResetImages();
    _selectedButtons.clear();
}

void PadGUI::OnFrame() {
    // `i` chooses the turn in the blink and `button` chooses the image. A button without an image
    // is skipped here but still counts in the list, so with `SINGLE` its turn passes with nothing
    // lit.
    for (int i = 0; i < std::ssize(_selectedButtons); ++i) {
        const int button = ToInt(_selectedButtons[i]);
        if (IsPadButton(_selectedButtons[i]) && button < std::ssize(_images)) {
            Tint(_images[button], GetBlinkColor(i));
        }
    }
}

void PadGUIkeyboard::ImageSet::ListFields(FieldList& fields) {
    fields.Add("_key", _key);
    fields.Add("_image", _image);
}

void PadGUIkeyboard::ListFields(FieldList& fields) {
    fields.Add("_imageSet", _imageSet);
    fields.Add("_baseColor", _baseColor);
    fields.Add("_yellowColor", _yellowColor);
    fields.Add("_redColor", _redColor);
    fields.Add("_animator", _animator);
}

void PadGUIkeyboard::OnCreate() {
    _timeOrigin = Time::unscaledNow();
    for (const ImageSet& set : _imageSet) {
        // The first image of a key wins the lookup. A second one can never light, though `Clear`
        // still gives it the base colour.
        if (!_imageDic.emplace(set._key, set._image).second) {
            Log::Warning("the keyboard picture has two images of \"{0}\"", set._key);
        }
    }
}

Ref<Image> PadGUIkeyboard::FindImage(std::string_view key) const {
    const auto found = _imageDic.find(key);
    return found == _imageDic.end() ? nullptr : found->second;
}

void PadGUIkeyboard::Light(const Ref<Image>& image) {
    // Two buttons may be bound to the same key, whose image is then kept once.
    if (image && std::ranges::find(_selectedKeys, image) == _selectedKeys.end()) {
        _selectedKeys.push_back(image);
    }
}

// Leaves `_buttons` alone, so each caller sets that list itself.
void PadGUIkeyboard::Clear() {
    _selectedKeys.clear();
    for (const ImageSet& set : _imageSet) {
        Tint(set._image, _baseColor);
    }
    if (_animator) {
        _animator->Play("idle");
    }
}

void PadGUIkeyboard::AddButtonBlight(eBUTTONS but) {
    if (!IsPadButton(but)) {
        return;
    }
    const ControllerMap* keyboard = UIControlRemapping::keyboardMap();
    const bool vertical = but == eBUTTONS::LStickUp || but == eBUTTONS::LStickDown;
    const bool horizontal = but == eBUTTONS::LStickRight || but == eBUTTONS::LStickLeft;
    if (vertical || horizontal) {
        if (!keyboard) {
            return;
        }
        const bool negative = but == eBUTTONS::LStickDown || but == eBUTTONS::LStickLeft;
        const int action = Controllers::ActionId(vertical ? "Left Vertical" : "Left Horizontal");
        for (const Binding& binding : keyboard->BindingsOf(action)) {
            // One axis action holds the keys of both directions, and the pole tells them apart:
            // `LStickDown` lights only the keys bound to "Left Vertical" with `Pole::Negative`.
            // All matching keys light, whereas the other buttons light just one.
            if ((binding.contribution == Pole::Negative) == negative) {
                Light(FindImage(keyboard->ElementName(binding.element)));
            }
        }
        return;
    }
    // The key before a mouse button that does the same, as the texts name it.
    const int action = ControlManager::buttonsToActionId[ToInt(but)];
    for (const ControllerMap* map : {keyboard, static_cast<const ControllerMap*>(UIControlRemapping::mouseMap())}) {
        // Only the first binding in each map is tried. If the keyboard's has no image in this
        // picture, the search goes on to the mouse.
        if (const std::optional<Binding> binding = map ? map->FirstBindingOf(action) : std::nullopt) {
            if (const Ref<Image> image = FindImage(map->ElementName(binding->element))) {
                Light(image);
                return;
            }
        }
    }
}

// Other buttons leave the animation as it is, so in a list the last camera direction that has one
// wins.
void PadGUIkeyboard::PlayAnimator(eBUTTONS but) const {
    if (!_animator) {
        return;
    }
    if (but == eBUTTONS::RStickRight) {
        _animator->Play("right");
    } else if (but == eBUTTONS::RStickUp) {
        _animator->Play("up");
    }
}

void PadGUIkeyboard::SetBlight(const std::vector<eBUTTONS>& buts, const std::string& /*anim*/,
                               BLINK_PETTERN /*pettern*/) {
    _buttons = buts;
    // Runs before the loop, because it also sets the animator to "idle" and would undo what
    // `PlayAnimator` starts. Repeating the same request rebuilds the lit keys without a break in
    // the blink, whose clock is not reset.
    Clear();
    for (const eBUTTONS but : buts) {
        AddButtonBlight(but);
        PlayAnimator(but);
    }
}

void PadGUIkeyboard::SetBlight(eBUTTONS but, const std::string& /*anim*/, BLINK_PETTERN /*pettern*/) {
    Clear();
    _buttons = {but};
    AddButtonBlight(but);
    PlayAnimator(but);
}

Color PadGUIkeyboard::GetBlinkColor() const {
    return PadGUIBase::BlinkColor(_yellowColor, _redColor, Time::unscaledNow() - _timeOrigin);
}

void PadGUIkeyboard::OnFrame() {
    const Color color = GetBlinkColor();
    for (const Ref<Image>& image : _selectedKeys) {
        Tint(image, color);
    }
}

void PadGUIDeviceSwitch::ListFields(FieldList& fields) {
    fields.Add("_padGui", _padGui);
    fields.Add("_keyboardGui", _keyboardGui);
}

IPadGUI& PadGUIDeviceSwitch::current() const {
    if (_keyboardMouse) {
        return *_keyboardGui;
    }
    return *_padGui;
}

void PadGUIDeviceSwitch::OnStart() {
    _keyboardMouse = !ControlManager::mouseAndKeyboad();  // so that the first check shows one of them
    Checkkeyboard();
}

void PadGUIDeviceSwitch::OnFrame() { Checkkeyboard(); }

void PadGUIDeviceSwitch::Checkkeyboard() {
    // Without a keyboard picture the pad's is used, whatever the device.
    const bool keyboard = ControlManager::mouseAndKeyboad() && _keyboardGui;
    if (keyboard == _keyboardMouse) {
        return;
    }
    // Must be copied before `_keyboardMouse` changes, since `current()` then means the other
    // picture.
    const std::vector<eBUTTONS> lit = current().selectedButtons();
    _keyboardMouse = keyboard;
    _padGui->object().SetActive(!keyboard);
    if (_keyboardGui) {
        _keyboardGui->object().SetActive(keyboard);
    }
    // The picture taking over may still hold a highlight from its last use. Clearing it first
    // removes that, and also keeps `PadGUI` from taking an equal list for a repeated request and
    // returning before it adopts the pattern.
    current().SetBlight(std::vector<eBUTTONS>{}, {}, _pettern);
    if (!lit.empty()) {
        current().SetBlight(lit, {}, _pettern);
    }
}

void PadGUIDeviceSwitch::SetBlight(const std::vector<eBUTTONS>& buts, const std::string& anim, BLINK_PETTERN pettern) {
    // Remembered because the pictures do not give their pattern back, and `Checkkeyboard` needs it
    // to repeat the request on the other one.
    _pettern = pettern;
    current().SetBlight(buts, anim, pettern);
    if (!buts.empty()) {
        object().SetActive(true);
    }
}

void PadGUIDeviceSwitch::SetBlight(eBUTTONS but, const std::string& anim, BLINK_PETTERN pettern) {
    _pettern = pettern;
    current().SetBlight(but, anim, pettern);
}

}  // namespace zentrox
