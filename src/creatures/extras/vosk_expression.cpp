/*
 * Eases a ratio for each axis toward 1 while its button is held and back to 0 after, then poses
 * the mouth parts from their rest rotations, which are recorded at the start.
 */
#include "creatures/extras/vosk_expression.h"

#include "input/control_manager.h"

namespace zentrox {

REGISTER_COMPONENT(VoskExpression);

void VoskExpression::ListFields(FieldList& fields) {
    fields.Add("_mouth", _mouth);
    fields.Add("_angleOfFree", _angleOfFree);
    fields.Add("_deltaRatio", _deltaRatio);
}

void VoskExpression::OnStart() {
    for (const Ref<Transform>& part : _mouth) {
        _defaultRotiation.push_back(part->localRotation());
    }
}

void VoskExpression::OnFrame() {
    constexpr std::array kButtonOfAxis{eBUTTONS::FaceUp, eBUTTONS::FaceLeft, eBUTTONS::FaceRight};
    if (!ControlManager::isExists()) {
        return;
    }
    for (int axis = 0; axis < std::ssize(kButtonOfAxis); ++axis) {
        const bool isHeld = ControlManager::Instance()->GetButtonBool(0, kButtonOfAxis[axis]);
        // At a rate of 10, a full swing takes 0.1 s.
        _currentRatio[axis] = MoveTowards(_currentRatio[axis], isHeld ? 1 : 0, _deltaRatio[axis] * Time::delta());
    }

    Vector3 angles = Scale(_currentRatio, _angleOfFree);
    for (size_t part = 0; part < _mouth.size(); ++part) {
        // The flip comes before use and carries over: a y of 40 turns the first part by -40, the
        // second by 40.
        angles = {angles.x, -angles.y, -angles.z};
        _mouth[part]->SetLocalRotation(Quaternion::Euler(angles) * _defaultRotiation[part]);
    }
}

}  // namespace zentrox
