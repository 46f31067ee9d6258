#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class Animator;
class Text;

/// The count of a creature that lies on its back.
class UICountDown : public Component {
public:
    /// Shows the seconds, rounded up.
    void SetCountDown(float seconds);
    int countDownInt() const { return _count; }
    /// Shows the zero, and then nothing.
    Routine Finish();
    bool isFinished() const { return _isFinished; }

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;

private:
    bool isAnimating() const;

    Ref<Text> _countDownText;
    Ref<Animator> _animator;  ///< optional

    int _count = -1;
    bool _isFinished = false;
};

}  // namespace zentrox
