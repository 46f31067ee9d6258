#pragma once

#include "engine/physics/contact.h"

namespace zentrox {

class Renderer;

/// An unseen wall round the arena that shows itself for a while when something touches it.
class CreatureBoundWall : public Component, public ContactListener {
public:
    void OnContactBegin(const Collision& /*collision*/) override { Show(); }
    void OnContactStay(const Collision& /*collision*/) override { Show(); }

protected:
    void ListFields(FieldList& fields) override;

private:
    void Show();
    Routine ToInvisible();

    Ref<Renderer> _renderer;
    RoutineHandle _toInvisivle;
    float _invisibleTime = 0;
};

}  // namespace zentrox
