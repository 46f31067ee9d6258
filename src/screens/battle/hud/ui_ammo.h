#pragma once

#include "engine/scene/component.h"
#include "engine/ui/sprite.h"
#include "framework/pools/object_array.h"

namespace zentrox {

class Image;

/// The rounds that a gadget has left, one picture each.
class UIAmmo : public Component {
public:
    /// An empty sprite stands for the usual round.
    void SetAmmoSprite(const Sprite& sprite);
    void SetActiveCount(int count, bool reloading);

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;

private:
    Ref<Image> _ammo;  ///< the model of a round
    Ref<Image> _reloading;

    ObjectArray<Image> ammoArray;
    Sprite _defaultSprite;
};

}  // namespace zentrox
