#pragma once

#include "engine/core/fields.h"

namespace zentrox {

/// What to take a picture of, and how.
struct Shot {
    void ListFields(FieldList& fields);

    /// The id of a template, a scene or a model, or an object written in place.
    Json subject;
    std::vector<std::string> materials;  ///< for a model
    Quaternion rotation;                 ///< of the subject
    float time = 0;                      ///< seconds for which its particles have played

    std::array<int, 2> size{512, 512};
    /// Degrees. From 0 and 0 the camera faces the subject's front; it goes round to the subject's left, and up.
    /// With no angle and no `eye`, a subject that has a camera is seen through that.
    std::optional<float> yaw;
    std::optional<float> pitch;
    float roll = 0;
    float zoom = 1;  ///< at 1 the subject just fits
    std::optional<float> fieldOfView;
    /// Place the camera by hand, in place of the angles and the zoom.
    std::optional<Vector3> eye;
    Vector3 target;

    // The two below are for subjects without an environment of their own.
    Color background = Color::clear;
    bool floor = false;
};

}  // namespace zentrox
