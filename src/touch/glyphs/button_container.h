#pragma once

#include <optional>

#include "engine/ui/sprite.h"
#include "input/buttons.h"

namespace zentrox {

/// One picture for each of a device's buttons.
class ButtonContainer : public DataAsset {
public:
    /// The last two stand for whichever face buttons decide and cancel.
    MEMBER_ENUM(eBUTTONS, int, eFACE_UP, eFACE_RIGHT, eFACE_DOWN, eFACE_LEFT, SELECT, START, LB, RB, LT, RT,
                eFACE_DICIDE = 100, eFACE_CANCEL);

    /// Sticks and directions have no picture.
    static std::optional<eBUTTONS> buttonToContainer(zentrox::eBUTTONS button);
    static std::optional<zentrox::eBUTTONS> ContainerToButton(eBUTTONS id);

    /// Empty when the set has none.
    Sprite GetSprite(eBUTTONS id) const;

protected:
    void ListFields(FieldList& fields) override { fields.Add("_sprites", _sprites); }

private:
    std::vector<Sprite> _sprites;
};

/// A set that also has pictures of keys and mouse buttons, by their names.
class ButtonContainerKeyboard : public ButtonContainer {
public:
    Sprite GetKeySprite(std::string_view key) const;

protected:
    void ListFields(FieldList& fields) override;

private:
    struct KeyContainer {
        void ListFields(FieldList& fields);

        std::string _key;
        Sprite _image;
    };

    std::vector<KeyContainer> _keyContainers;
};

}  // namespace zentrox
