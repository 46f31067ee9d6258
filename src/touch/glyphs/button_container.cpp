/*
 * Translates between pad buttons and the numbering of a picture set, and looks up pictures by
 * button or key name. A lookup that finds nothing gives an empty result.
 */
#include "touch/glyphs/button_container.h"

namespace zentrox {
namespace {

// The position is the value in ButtonContainer::eBUTTONS, so the order must match its first ten
// members: FaceDown is third here and eFACE_DOWN is 2.
constexpr std::array containerToButton{eBUTTONS::FaceUp, eBUTTONS::FaceRight, eBUTTONS::FaceDown, eBUTTONS::FaceLeft,
                                       eBUTTONS::Back,   eBUTTONS::Start,     eBUTTONS::LB,       eBUTTONS::RB,
                                       eBUTTONS::LT,     eBUTTONS::RT};

}  // namespace

std::optional<ButtonContainer::eBUTTONS> ButtonContainer::buttonToContainer(zentrox::eBUTTONS button) {
    const auto found = std::ranges::find(containerToButton, button);
    if (found == containerToButton.end()) {
        return std::nullopt;
    }
    return static_cast<eBUTTONS>(found - containerToButton.begin());
}

std::optional<eBUTTONS> ButtonContainer::ContainerToButton(eBUTTONS id) {
    // As an unsigned number a negative id becomes huge, so one comparison covers both ends.
    // eFACE_DICIDE, 100, is beyond the table and gives no button.
    const auto index = static_cast<size_t>(id);
    return index < containerToButton.size() ? std::optional(containerToButton[index]) : std::nullopt;
}

Sprite ButtonContainer::GetSprite(eBUTTONS id) const {
    const auto index = static_cast<size_t>(id);
    return index < _sprites.size() ? _sprites[index] : nullptr;
}

void ButtonContainerKeyboard::KeyContainer::ListFields(FieldList& fields) {
    fields.Add("_key", _key);
    fields.Add("_image", _image);
}

void ButtonContainerKeyboard::ListFields(FieldList& fields) {
    ButtonContainer::ListFields(fields);
    fields.Add("_keyContainers", _keyContainers);
}

Sprite ButtonContainerKeyboard::GetKeySprite(std::string_view key) const {
    const auto found = std::ranges::find(_keyContainers, key, &KeyContainer::_key);
    return found == _keyContainers.end() ? nullptr : found->_image;
}

}  // namespace zentrox
