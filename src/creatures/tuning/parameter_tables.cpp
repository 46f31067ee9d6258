/*
 * Names the fields of three data assets for reading and writing by name, and finds a creature's
 * tuning record by a linear search.
 */
#include "creatures/tuning/parameter_tables.h"

namespace zentrox {

void PCDefaultParameter::ListFields(FieldList& fields) {
    fields.Add("_legDamper", _legDamper);
    fields.Add("_armDamper", _armDamper);
    fields.Add("_legTorque", _legTorque);
    fields.Add("_armTorque", _armTorque);
}

void ParameterTable::ParameterElement::ListFields(FieldList& fields) {
    fields.Add("_creature", _creature);
    fields.Add("_parameter", _parameter);
}

void ParameterTable::ListFields(FieldList& fields) { fields.Add("_data", _data); }

// The first entry wins when a kind is listed twice. The pointer leads into `_data`, so it holds
// only until that vector changes.
const ParameterTable::ParameterElement* ParameterTable::GetData(eCreatureType creature) const {
    const auto found = std::ranges::find(_data, creature, &ParameterElement::_creature);
    return found == _data.end() ? nullptr : &*found;
}

void PCParametor_Sheet::Row::ListFields(FieldList& fields) {
    fields.Add("Name", Name);
    fields.Add("HP", HP);
    fields.Add("SPEED", SPEED);
}

void PCParametor_Sheet::ListFields(FieldList& fields) { fields.Add("param", param); }

}  // namespace zentrox
