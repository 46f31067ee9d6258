#pragma once

#include "gadgets/kinds/gadget_twohand_shuriken.h"

namespace zentrox {

/// A staff with a blade at each end, which clash as one.
class GadgetTwohandTwin : public GadgetTwohandShuriken {
protected:
    void ListFields(FieldList& fields) override;
    Ref<SceneObject> CollisionContactCluster(Ref<SceneObject> /*part*/) const override { return object(); }
    Vector3 lookPoint() const override;

private:
    Ref<Transform> _tipTransformAnother;  ///< may be absent
};

/// A staff in three sections, whose loose ends whip round a guard.
class GadgetTwohandTwinThree : public GadgetTwohandTwin {
public:
    void Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    bool IsGuarded(const Collider& collider) const override;

private:
    Routine HoldChains();

    Ref<Transform> _main;
    std::vector<Ref<Transform>> _chains;
    bool _through = true;
    std::vector<Ref<Collider>> _collides;  ///< with `_through`, a guard does not stop these

    std::vector<Vector3> _chainsTr;  ///< where each section lies in the main one's frame
};

}  // namespace zentrox
