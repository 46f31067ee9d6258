/*
 * Loads, saves and copies an object through a list of its field names and addresses, calling the
 * function pointers that each entry carries for its type.
 */
#include "engine/core/fields.h"

#include <algorithm>

#include "engine/core/format.h"

namespace zentrox {

void FieldList::Append(const Field& field) { _fields.push_back(field); }

// The result points into the vector, so a later Append can invalidate it.
const FieldList::Field* FieldList::Find(std::string_view name) const {
    const auto found = std::ranges::find(_fields, name, &Field::name);
    return found == _fields.end() ? nullptr : &*found;
}

void FieldList::Read(const Json& json, const ReadContext& context) const {
    // The JSON drives the loop, not the field list, so a key that occurs twice is read twice, the
    // later over the earlier.
    for (const auto& [key, value] : json.AsObject()) {
        if (const Field* field = Find(key)) {
            Within(key, [&] { field->type->read(field->value, value, context); });
        } else if (context.isContent) {
            std::string known;
            for (const Field& other : _fields) {
                known += Format(" {0}", other.name);
            }
            throw DataError(Format("no field \"{0}\"; the fields are:{1}", key, known));
        }
    }
}

Json FieldList::Write() const {
    Json::Object members;
    for (const Field& field : _fields) {
        members.push_back({std::string(field.name), field.type->write(field.value)});
    }
    return members;
}

void FieldList::CopyFrom(const FieldList& source, const CloneMap& clones) const {
    // Entries pair up by index and names are not compared, so both lists must have the same fields
    // in the same order.
    for (size_t index = 0; index < _fields.size(); ++index) {
        _fields[index].type->copy(_fields[index].value, source._fields[index].value, clones);
    }
}

}  // namespace zentrox
