#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class AudioSource;

/// Sets the volume of a looping sound by how fast something moves.
class UnderWaterSound : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnFrame() override;

private:
    Ref<Transform> _transform;      ///< the object's own, unless content names another
    Ref<AudioSource> _audioSource;  ///< likewise
    float _volumeSpeed = 10;
    Vector3 _prevPos;
};

}  // namespace zentrox
