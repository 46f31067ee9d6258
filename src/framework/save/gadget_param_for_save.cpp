/*
 * Keeps the hands that hold a kind of gadget as a queue of numbers, oldest first, so that pieces
 * can be taken back in the order they were handed out.
 */
#include "framework/save/gadget_param_for_save.h"

#include "engine/core/fields.h"

namespace zentrox {
namespace {

constexpr int kHandsPerId = 10;

// Unit 12 with hand 1 gives 121, which divides back into 12 and 1. A hand must stay below 10 to
// come back unchanged.
int RecordOf(int unitId, int hand) { return unitId * kHandsPerId + hand; }

}  // namespace

void GadgetParamForSave::AddEquipment(int unitId, int hand) {
    // Dropping an earlier record first keeps a hand from being listed twice, and moves it to the
    // end as the latest.
    std::erase(_equipedUnits, RecordOf(unitId, hand));
    _equipedUnits.push_back(RecordOf(unitId, hand));
}

void GadgetParamForSave::RemoveEquipment(int unitId, int hand) {
    if (const auto record = std::ranges::find(_equipedUnits, RecordOf(unitId, hand)); record != _equipedUnits.end()) {
        _equipedUnits.erase(record);
    }
}

void GadgetParamForSave::RemoveAtZero() {
    if (!_equipedUnits.empty()) {
        _equipedUnits.erase(_equipedUnits.begin());
    }
}

bool GadgetParamForSave::GetNextRemoveUnit(int& unitId, int& hand) {
    // Records below 10 name no unit from 1 upwards, so they are discarded on the way.
    while (!_equipedUnits.empty() && _equipedUnits.front() < RecordOf(1, 0)) {
        RemoveAtZero();
    }
    // The record found stays in the queue; the caller removes it.
    const int record = _equipedUnits.empty() ? 0 : _equipedUnits.front();
    unitId = record / kHandsPerId;
    hand = record % kHandsPerId;
    return record != 0;
}

GadgetParamForSave GadgetParamForSave::Clone() const {
    GadgetParamForSave copy = *this;
    copy._equipedUnits.clear();
    return copy;
}

void GadgetParamForSave::ListFields(FieldList& fields) {
    fields.Add("_gadget", _gadget);
    fields.Add("_count", _count);
    fields.Add("_inst", _inst);
    fields.Add("_equipedUnits", _equipedUnits);
    fields.Add("_id", _id);
    fields.Add("_flags", _flags);
}

}  // namespace zentrox
