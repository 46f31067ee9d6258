/*
 * Picks the sprite and colour behind the versus set-up from two arrays that share one index.
 */
#include "screens/versus/versus_sprites.h"

#include "net/network_manager.h"
#include "screens/versus/ui_versus_settings.h"

namespace zentrox {

void VersusSprites::ListFields(FieldList& fields) {
    fields.Add("_backSprites", _backSprites);
    fields.Add("_backSpriteColor", _backSpriteColor);
    fields.Add("_watching", _watching);
    fields.Add("_watchingColor", _watchingColor);
}

VersusSprites::Picture VersusSprites::GetSprite() const {
    constexpr int kLocalPlay = 2;
    // Local play takes slot 2 without asking the network manager, whose type selects the slot
    // otherwise.
    const int index = UIVersusSettings::isNetworkMode() ? ToInt(NetworkManager::Instance()->networkType()) : kLocalPlay;
    return {_backSprites.at(index), _backSpriteColor.at(index)};
}

}  // namespace zentrox
