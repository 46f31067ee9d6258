#pragma once

#include <array>
#include <span>

#include "engine/physics/physics.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// Where the owner of a ray stands in its round of asking and reading.
enum class eRaycastState { None, Requested, Raycasting, Hit };

/// A caller's ticket for the casts that it has queued.
struct RaycastHandle {
    bool isValid() const { return _version != 0; }
    void SetInvalid() { _version = 0; }

    uint8_t _index = 0;     ///< the slot of the first cast
    uint16_t _version = 0;  ///< the batch
};

/// Casts the frame's rays together, late in the frame. Their results can be read until the next batch completes.
class RaycastManager : public SingletonBehaviour<RaycastManager> {
public:
    static constexpr int RaycastMaxCount = 30;

    /// The handle is made invalid when the batch is full.
    void RequestRaycast(RaycastHandle& handle, Vector3 origin, Vector3 direction, float distance, LayerMask mask);
    /// Reserves `count` casts for the caller to fill in at once. Empty, with an invalid handle, when they do not fit.
    std::span<RayQuery> RequestRaycast(int count, RaycastHandle& handle);

    bool HasResult(RaycastHandle handle) const { return handle._version == _version; }
    /// Whether the request's first cast hit something.
    bool HasHit(RaycastHandle handle) const;
    bool HasHit(RaycastHandle handle, Vector3& point) const;
    /// The hits of the last batch; a request's begin at its handle's `_index`.
    std::span<const RayHit> GetRaycastResult() const { return _raycastHits; }

protected:
    void OnStart() override;
    void OnLateFrame() override;

private:
    void AfterUpdate() { scheduled = _count > 0; }

    std::array<RayQuery, RaycastMaxCount> _raycastCommands;
    std::array<RayHit, RaycastMaxCount> _raycastHits;
    int _count = 0;
    uint16_t _version = 1;
    uint16_t _nextversion = 2;
    bool scheduled = false;
};

}  // namespace zentrox
