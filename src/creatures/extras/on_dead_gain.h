#pragma once

#include "engine/scene/component.h"

namespace zentrox {

/// Pays the player the souls of a campaign enemy when it dies.
class OnDeadGain : public Component {
public:
    int souls = 0;

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    void OnDead();
};

}  // namespace zentrox
