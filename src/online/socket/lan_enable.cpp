/*
 * Registers the LanEnable component and lists its one field, targetActive.
 */
#include "online/socket/lan_enable.h"

namespace zentrox {

REGISTER_COMPONENT(LanEnable);

void LanEnable::ListFields(FieldList& fields) { fields.Add("targetActive", targetActive); }

}  // namespace zentrox
