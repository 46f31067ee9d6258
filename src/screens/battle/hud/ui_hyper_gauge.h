#pragma once

#include "engine/scene/component.h"
#include "engine/ui/sprite.h"

namespace zentrox {

class CreatureBody;
class Image;

/// Fills with a creature's hyper charge: grey while that is low, and bolder once the mode can be started.
class UIHyperGauge : public Component {
public:
    void SetCreature(Ref<CreatureBody> creature) { _cb = creature; }

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnLateFrame() override;

private:
    Ref<Image> _image;
    Sprite _thin;
    Sprite _hyper;

    Ref<CreatureBody> _cb;
    Color _color;
};

}  // namespace zentrox
