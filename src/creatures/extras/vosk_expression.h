#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace zentrox {

/// Works a model's jaws with the first player's face buttons, one button for each axis.
class VoskExpression : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnFrame() override;

private:
    std::vector<Ref<Transform>> _mouth;  ///< each part mirrors the one before
    Vector3 _angleOfFree{40, 40, 40};    ///< degrees
    Vector3 _deltaRatio{10, 10, 10};     ///< full swings each second
    Vector3 _currentRatio;
    std::vector<Quaternion> _defaultRotiation;
};

}  // namespace zentrox
