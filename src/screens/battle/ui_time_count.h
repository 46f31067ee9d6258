#pragma once

#include <string>

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class TextLocalizerBase;
class UiGroup;

/// The match clock. It counts physics steps, so it follows the battle's speed and ends on the same step for every
/// peer. Once wound up it counts whether it is shown or not: the photo mode hides it while a match goes on.
class UITimeCount : public SingletonBehaviour<UITimeCount> {
public:
    /// A time limit as menus show it: "1:30", or the word for none.
    static std::string timeToString(int sec);

    bool isVisible() const { return _shown; }
    /// Without a time limit it stays hidden.
    void SetVisible(bool visible);
    /// Winds it up to the match's time limit.
    void SetupTimer();
    /// Hides it, and stops it.
    void ResetTimer();

    bool isFinished() const { return _isFinished; }
    /// Seconds left.
    float timeUpdateTime() const { return static_cast<float>(limitUpdateCount) * Time::kStepSeconds; }
    void ForceTimeup();
    /// Adopts the steps that the host has left.
    void TimeUpdate(int count) { limitUpdateCount = std::max(count, 0); }
    /// Takes seconds off. The last step is left to run out as usual.
    void ReduceTime(float time);

protected:
    void ListFields(FieldList& fields) override;
    void Initialize() override { object().SetActive(false); }
    void OnStep() override;
    void OnFrame() override;

private:
    void SetCount(int count);
    void SendTimeUpdate() const;

    Ref<TextLocalizerBase> _text;
    Ref<UiGroup> _group;

    int limitUpdateCount = 0;  ///< steps left
    int prevCount = 0;         ///< the seconds on display, which never go up
    bool _isFinished = false;
    bool _shown = false;
};

}  // namespace zentrox
