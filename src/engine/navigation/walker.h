#pragma once

namespace zentrox {

/// The size and the abilities that a navigation mesh is built for.
struct Walker {
    float radius = 2;
    float height = 3;
    float stepHeight = 1;
    float maxSlope = 45;  ///< degrees

    bool operator==(const Walker&) const = default;
};

}  // namespace zentrox
