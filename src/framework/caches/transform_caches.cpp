/*
 * Copies poses out of transforms and carries them to and from messages. The timed cache works in
 * two steps: asking whether it is current notes the clock, and setting it stamps the pose with
 * that noted time.
 */
#include "framework/caches/transform_caches.h"

#include "framework/math/vector_extensions.h"
#include "net/message_reader.h"
#include "net/message_writer.h"

namespace zentrox {

REGISTER_COMPONENT(TransformCacher);

// The scale comes by value, so `SetPosRot` can pass this object's own `_scale` and have it survive
// the overwrite.
void WorldTransformCache::Set(const Transform& transform, Vector3 scale) {
    *this = {transform.position(), transform.rotation(), scale};
}

Vector3 WorldTransformCache::InverseTransformPoint(Vector3 point) const {
    return Div(rotation.inverse() * (point - position), _scale);
}

void LocalTransformCache::Write(MessageWriter& writer) const {
    writer.WriteVector3(localPos);
    writer.WriteQuaternion(localRot);
}

// Must read in the order in which `Write` puts them, position before rotation.
void LocalTransformCache::Read(MessageReader& reader, Vector3& position, Quaternion& rotation) {
    position = reader.ReadVector3();
    rotation = reader.ReadQuaternion();
}

void LocalTransformCache::ListFields(FieldList& fields) {
    fields.Add("localPos", localPos);
    fields.Add("localRot", localRot);
}

std::string LocalTransformCache::ToString() const {
    return Format("({0:F5}:{1:F5}:{2:F5})", localPos.x, localPos.y, localPos.z);
}

bool TimeTransformCache::isUpToDate() {
    _nextTime = Time::now();
    return _time == _nextTime;
}

void TimeTransformCache::Set(const Transform& transform) {
    position = transform.position();
    rotation = transform.rotation();
    // Without an `isUpToDate` call beforehand, this would renew the old stamp.
    _time = _nextTime;
}

}  // namespace zentrox
