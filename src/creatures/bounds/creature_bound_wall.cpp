/*
 * Each touch puts the hiding time five seconds ahead, and one routine shows the renderer until
 * then.
 */
#include "creatures/bounds/creature_bound_wall.h"

#include "engine/render/renderer.h"

namespace zentrox {

REGISTER_COMPONENT(CreatureBoundWall);

void CreatureBoundWall::ListFields(FieldList& fields) { fields.Add("_renderer", _renderer); }

void CreatureBoundWall::Show() {
    constexpr float kSecondsShown = 5;
    _invisibleTime = Time::now() + kSecondsShown;
    // The running routine rereads _invisibleTime every frame, so a further touch only has to move
    // it.
    if (_renderer && !_toInvisivle) {
        _toInvisivle = StartRoutine(ToInvisible());
    }
}

Routine CreatureBoundWall::ToInvisible() {
    _renderer->SetEnabled(true);
    while (Time::now() < _invisibleTime) {
        co_await NextFrame{};
    }
    _renderer->SetEnabled(false);
}

}  // namespace zentrox
