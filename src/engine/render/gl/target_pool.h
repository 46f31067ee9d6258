#pragma once

#include <memory>
#include <vector>

#include "engine/render/gl/gl_target.h"

namespace zentrox {

/// Lends out scratch targets, so that equal views share their memory and a resized window leaves none behind.
class TargetPool {
public:
    /// The target goes back to the pool with the last copy of the pointer. Its content is undefined.
    std::shared_ptr<GlTarget> Borrow(const TargetShape& shape);

    /// Frees the targets that nobody has borrowed for a few frames.
    void EndFrame();

private:
    struct Entry {
        TargetShape shape;
        std::shared_ptr<GlTarget> target;
        int idleFrames = 0;
    };

    std::vector<Entry> _entries;
};

}  // namespace zentrox
