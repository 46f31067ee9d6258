/*
 * Reuses render targets of equal shape, and knows a free one by the pool holding its only pointer.
 * `Borrow` restarts a target's idle count and `EndFrame` raises it, so the fifth `EndFrame`
 * without a new loan drops it.
 */
#include "engine/render/gl/target_pool.h"

namespace zentrox {
namespace {

constexpr int kFramesKept = 4;

}  // namespace

std::shared_ptr<GlTarget> TargetPool::Borrow(const TargetShape& shape) {
    for (Entry& entry : _entries) {
        if (entry.shape == shape && entry.target.use_count() == 1) {
            entry.idleFrames = 0;
            return entry.target;
        }
    }
    // The entry keeps the requested shape, because the target's own may lose `multisampled`.
    _entries.push_back({shape, std::make_shared<GlTarget>(shape)});
    return _entries.back().target;
}

void TargetPool::EndFrame() {
    for (Entry& entry : _entries) {
        ++entry.idleFrames;
    }
    std::erase_if(_entries, [](const Entry& entry) { return entry.idleFrames > kFramesKept; });
}

}  // namespace zentrox
