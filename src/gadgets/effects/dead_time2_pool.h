#pragma once

#include "engine/scene/component.h"

namespace zentrox {

/// Hands its object back to its pool some time after each showing.
class DeadTime2Pool : public Component {
public:
    float time() const { return _time; }
    /// Counts from the next showing.
    void SetTime(float seconds) { _time = seconds; }

protected:
    void ListFields(FieldList& fields) override { fields.Add("_time", _time); }
    void OnEnable() override;

private:
    Routine ReturnLater();

    float _time = 5;  ///< seconds
    RoutineHandle _currentCoroutine;
};

}  // namespace zentrox
