#pragma once

namespace zentrox {

/// What it took to draw the latest frame, shadows and post-processing included.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;

    static RenderStats& current() {
        static RenderStats stats;
        return stats;
    }
};

}  // namespace zentrox
