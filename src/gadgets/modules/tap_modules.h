#pragma once

namespace zentrox {

/// Tells a tap of the trigger from a hold.
class TapModule {
public:
    void TriggerAction();
    /// Returns whether this release ends a tap.
    bool TriggerReleaseAction();

    bool canRenda = false;  ///< taps count however fast they follow each other

private:
    float triggerTime = 0;  ///< of the last press, on the battle's step clock
    float bladeOnTime = 0;  ///< of the last tap
};

/// Turns the computer's wish for the trigger into taps.
class TapAiModule {
public:
    /// The state of the trigger in this step.
    bool GetAiTrigger(bool wanted) {
        _prevTrigger = wanted && !_prevTrigger;
        return _prevTrigger;
    }

private:
    bool _prevTrigger = false;
};

}  // namespace zentrox
