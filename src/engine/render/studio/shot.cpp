/*
 * Binds each field of a shot to the name it has in the field list. Renaming one here breaks data
 * that still uses the old name.
 */
#include "engine/render/studio/shot.h"

namespace zentrox {

void Shot::ListFields(FieldList& fields) {
    fields.Add("subject", subject);
    fields.Add("materials", materials);
    fields.Add("rotation", rotation);
    fields.Add("time", time);
    fields.Add("size", size);
    fields.Add("yaw", yaw);
    fields.Add("pitch", pitch);
    fields.Add("roll", roll);
    fields.Add("zoom", zoom);
    fields.Add("fieldOfView", fieldOfView);
    fields.Add("eye", eye);
    fields.Add("target", target);
    fields.Add("background", background);
    fields.Add("floor", floor);
}

}  // namespace zentrox
