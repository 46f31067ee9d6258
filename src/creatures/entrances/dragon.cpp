#include "creatures/entrances/dragon.h"

namespace zentrox {

REGISTER_COMPONENT(Dragon);

void Dragon::ListFields(FieldList& fields) {
    NetworkPlatformBehaviour::ListFields(fields);
    fields.Add("_joint", _joint);
}

}  // namespace zentrox
