#pragma once

#include "framework/singletons/singleton_behaviour.h"
#include "gadgets/box.h"

namespace zentrox {

/// The box that a stage's flying cameras stay in.
class StageCameraArea : public SingletonBehaviour<StageCameraArea> {
public:
    /// With `altlerp` the camera also floats up, over several frames, to some way above the box's floor.
    virtual void Clamp(Vector3& position, bool altlerp) const;

protected:
    void ListFields(FieldList& fields) override { fields.Add("_area", _area); }

private:
    Box _area;
};

/// The same for a dome round this object.
class StageCameraAreaSphere : public StageCameraArea {
public:
    void Clamp(Vector3& position, bool altlerp) const override;

protected:
    void ListFields(FieldList& fields) override;
    void Initialize() override { _center = transform().position(); }

private:
    float _radius = 0;
    float _altitude = 0;  ///< of the dome's floor
    Vector3 _center;
};

/// Marks the height below which a battle camera does not sink while its creature is near or above it.
class CameraAltitude : public SingletonBehaviour<CameraAltitude> {
public:
    static float altitude() { return isExists() ? InstanceIfExist()->_height : kNoFloor; }

protected:
    void Initialize() override { _height = transform().position().y; }

private:
    static constexpr float kNoFloor = -100;

    float _height = 0;
};

}  // namespace zentrox
