/*
 * Gives an enemy's settings, turning to the base asset for those that are unset.
 */
#include "creatures/tuning/unit_param_obj.h"

namespace zentrox {

void UnitParamObj::ListFields(FieldList& fields) {
    fields.Add("_baseParam", _baseParam);
    fields.Add("_unitParam", _unitParam);
    fields.Add("_aiLevel", _aiLevel);
    fields.Add("_struggleCount", _struggleCount);
    fields.Add("_aiFlags", _aiFlags);
    fields.Add("_gadgetFlags", _gadgetFlags);
    fields.Add("_souls", _souls);
}

// A `_strengce` above 0 marks the growth values as set. They are taken as a whole, not mixed value
// by value with the base's.
const UnitParam& UnitParamObj::unitParam() const {
    return _unitParam.isValid() || !_baseParam ? _unitParam : _baseParam->_unitParam;
}

// Zero means unset.
int UnitParamObj::aiLevel() const { return _aiLevel != 0 || !_baseParam ? _aiLevel : _baseParam->aiLevel(); }

AI_FLAGS UnitParamObj::aiFlags() const {
    return _aiFlags != AI_FLAGS{} || !_baseParam ? _aiFlags : _baseParam->aiFlags();
}

}  // namespace zentrox
