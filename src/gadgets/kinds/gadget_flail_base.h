#pragma once

#include "gadgets/gadget.h"

namespace zentrox {

/// A gadget with a part that hangs on a joint, which is mirrored along with the model.
class GadgetFlailBase : public Gadget {
public:
    void SetRight(int right, bool reverse) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;

private:
    Ref<Joint> _rootJoint;  ///< may be absent
    Vector3 _rootConnectedAnchor;
};

}  // namespace zentrox
