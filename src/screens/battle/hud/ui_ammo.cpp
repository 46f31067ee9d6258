#include "screens/battle/hud/ui_ammo.h"

#include "engine/ui/image.h"

namespace zentrox {

REGISTER_COMPONENT(UIAmmo);

void UIAmmo::ListFields(FieldList& fields) {
    fields.Add("_ammo", _ammo);
    fields.Add("_reloading", _reloading);
}

void UIAmmo::OnCreate() {
    _defaultSprite = _ammo->sprite();
    ammoArray = ObjectArray(_ammo);
}

void UIAmmo::SetAmmoSprite(const Sprite& sprite) {
    const Sprite& shown = sprite ? sprite : _defaultSprite;
    _ammo->SetSprite(shown);
    _reloading->SetSprite(shown);
    for (const Ref<Image>& round : ammoArray.elements()) {
        round->SetSprite(shown);
    }
}

void UIAmmo::SetActiveCount(int count, bool reloading) {
    ammoArray.SetActiveCount(count);
    _reloading->object().SetActive(reloading);
}

}  // namespace zentrox
