#pragma once

#include "engine/scene/component.h"

namespace zentrox {

/// Beside a spawner: hangs the underwater effect on the camera of every creature that somebody watches.
class UnderWaterSetup : public Component {
protected:
    void ListFields(FieldList& fields) override { fields.Add("_underwaterObject", _underwaterObject); }
    void OnStart() override;

private:
    void Fit(Ref<SceneObject> creature) const;

    Ref<SceneObject> _underwaterObject;
};

}  // namespace zentrox
