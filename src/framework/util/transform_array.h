#pragma once

#include "engine/scene/reference_field.h"

namespace zentrox {

/// One named group of transforms, for a component that holds a list of groups.
struct TransformArray {
    void ListFields(FieldList& fields) { fields.Add("_transforms", _transforms); }

    std::vector<Ref<Transform>> _transforms;
};

}  // namespace zentrox
