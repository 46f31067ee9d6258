#pragma once

#include "engine/scene/component.h"

namespace zentrox {

/// Turns its object to the first player's camera rig.
class Billboard : public Component {
protected:
    void ListFields(FieldList& fields) override { fields.Add("_backface", _backface); }
    void OnLateFrame() override;

private:
    float _backface = -1;  ///< -1 points its z away from the rig, and 1 towards it
};

}  // namespace zentrox
