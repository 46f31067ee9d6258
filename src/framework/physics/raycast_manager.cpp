/*
 * Collects ray requests in a fixed array and casts them as one batch. A request reserves slots and
 * gets a handle with the first slot and the coming batch's version. The final update marks a
 * non-empty batch as scheduled, and the late frame casts it and makes that version current, which
 * is when the handles start to match.
 */
#include "framework/physics/raycast_manager.h"

#include "framework/dispatch/final_update_manager.h"

namespace zentrox {

REGISTER_COMPONENT(RaycastManager);

void RaycastManager::OnStart() {
    FinalUpdateManager::Instance()->updates.Subscribe(this, &RaycastManager::AfterUpdate);
}

void RaycastManager::RequestRaycast(RaycastHandle& handle, Vector3 origin, Vector3 direction, float distance,
                                    LayerMask mask) {
    // Runs once, or not at all when the batch is full and the span is empty.
    for (RayQuery& query : RequestRaycast(1, handle)) {
        query = {origin, direction, distance, mask};
    }
}

std::span<RayQuery> RaycastManager::RequestRaycast(int count, RaycastHandle& handle) {
    if (_count + count >= RaycastMaxCount) {
        handle.SetInvalid();
        return {};
    }
    handle = {static_cast<uint8_t>(_count), _nextversion};
    _count += count;
    return std::span(_raycastCommands).subspan(handle._index, count);
}

bool RaycastManager::HasHit(RaycastHandle handle) const {
    // Results are cleared before each batch, so a distance of 0 means no hit.
    return HasResult(handle) && _raycastHits[handle._index].distance > 0;
}

bool RaycastManager::HasHit(RaycastHandle handle, Vector3& point) const {
    if (!HasHit(handle)) {
        return false;
    }
    point = _raycastHits[handle._index].point;
    return true;
}

// The rays are cast only now, so that what a routine asked for after the batch was scheduled is not lost.
void RaycastManager::OnLateFrame() {
    if (!std::exchange(scheduled, false)) {
        return;
    }
    _raycastHits.fill({});
    Physics::Raycast(std::span(_raycastCommands).first(_count), std::span(_raycastHits).first(_count));
    _raycastCommands.fill({});
    _count = 0;

    _version = _nextversion;
    // Wraps from 65535 to 1, because version 0 marks an invalid handle.
    _nextversion = _nextversion == UINT16_MAX ? 1 : _nextversion + 1;
}

}  // namespace zentrox
