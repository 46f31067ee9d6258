/*
 * Two staffs built on the shuriken gadget. One aims at the midpoint of its two tips; the other
 * records how its chained sections lie around the main one at creation, and holds them there
 * briefly after a sudden equip. The offsets must be recorded before that equip, or the hold has
 * nothing to replay.
 */
#include "gadgets/kinds/gadget_twohand_twin.h"

#include <algorithm>

#include "engine/physics/collider.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetTwohandTwin);
REGISTER_COMPONENT(GadgetTwohandTwinThree);

void GadgetTwohandTwin::ListFields(FieldList& fields) {
    GadgetTwohandShuriken::ListFields(fields);
    fields.Add("_tipTransformAnother", _tipTransformAnother);
}

Vector3 GadgetTwohandTwin::lookPoint() const {
    return _tipTransformAnother ? (tipPosition() + _tipTransformAnother->position()) / 2 : tipPosition();
}

void GadgetTwohandTwinThree::ListFields(FieldList& fields) {
    GadgetTwohandTwin::ListFields(fields);
    fields.Add("_main", _main);
    fields.Add("_chains", _chains);
    fields.Add("_through", _through);
    fields.Add("_collides", _collides);
}

void GadgetTwohandTwinThree::OnCreate() {
    // A chain without its main section, or a section missing from it, is left to the physics.
    if (_main && std::ranges::none_of(_chains, [](const Ref<Transform>& section) { return !section; })) {
        // All sections are recorded or none, so `_chainsTr` is either empty or matches `_chains`
        // index for index.
        for (const Ref<Transform>& section : _chains) {
            _chainsTr.push_back(_main->DirectionToLocal(section->position() - _main->position()));
        }
    }
    GadgetTwohandTwin::OnCreate();
}

void GadgetTwohandTwinThree::Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) {
    GadgetTwohandTwin::Equip(parent, team, lerp, handType);
    if (!lerp) {
        StartRoutine(HoldChains());
    }
}

/// The claws snap together on a weapon that appears in them, which would fling its ends about.
Routine GadgetTwohandTwinThree::HoldChains() {
    float secondsLeft = 0.1f;
    while (secondsLeft > 0) {
        // With nothing recorded the loop is empty, and a null `_main` is never dereferenced.
        for (size_t section = 0; section < _chainsTr.size(); ++section) {
            _chains[section]->SetPosition(_main->position() + _main->DirectionToWorld(_chainsTr[section]));
        }
        secondsLeft -= Time::delta();
        co_await NextFrame{};
    }
}

bool GadgetTwohandTwinThree::IsGuarded(const Collider& collider) const {
    // Without `_through` every collider is guarded; with it, those listed in `_collides` are not.
    return !_through || std::ranges::none_of(_collides, [&](Ref<Collider> loose) { return loose == &collider; });
}

}  // namespace zentrox
