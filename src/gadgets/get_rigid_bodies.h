#pragma once

#include <cstdint>

#include "engine/core/ref.h"

namespace zentrox {

class RigidBody;

/// Something whose bodies peers can name by number, as the record of a catch does.
class IGetRigidBodies {
public:
    /// -1 for a body that is not among them.
    virtual int GetRigidbodyIndex(Ref<RigidBody> body) const = 0;
    /// Empty for an index that names none.
    virtual Ref<RigidBody> GetRigidbody(int index) const = 0;
    virtual int16_t networkId() const = 0;

protected:
    ~IGetRigidBodies() = default;
};

}  // namespace zentrox
