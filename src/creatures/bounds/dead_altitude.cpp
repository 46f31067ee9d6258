#include "creatures/bounds/dead_altitude.h"

namespace zentrox {

REGISTER_COMPONENT(DeadAltitude);

void DeadAltitude::ListFields(FieldList& fields) { fields.Add("_itemDropAltitude", _itemDropAltitude); }

float DeadAltitude::itemDropAltitude() {
    const Ref<DeadAltitude> marker = InstanceIfExist();
    return marker && marker->_itemDropAltitude != 0 ? marker->_itemDropAltitude : -kMaxFloat;
}

void DeadAltitude::OnDestroy() {
    SingletonBehaviour::OnDestroy();
    // A second marker removes itself, and must leave the first one's height alone.
    if (!isExists()) {
        altitude = kWithoutMarker;
    }
}

}  // namespace zentrox
