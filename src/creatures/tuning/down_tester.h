#pragma once

#include "engine/scene/component.h"

namespace zentrox {

/// A tuning aid: wears its creature down until it falls over by itself, and logs how much damage that took.
class DamageTest : public Component {
public:
    bool isFinished() const { return _isFinished; }

protected:
    Routine OnStartRoutine() override;

private:
    bool _isFinished = false;
};

/// Puts each of the inactive creatures below it through a `DamageTest`, one after another.
class DownTester : public Component {
protected:
    Routine OnStartRoutine() override;
};

}  // namespace zentrox
