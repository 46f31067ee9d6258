#pragma once

#include "bake/model/geometry.h"
#include "bake/paint/paint.h"

namespace zentrox::bake {

/// Pushes the surface outwards by the paint's `raise` layers. Normals are left as they were.
void Raise(Geometry& geometry, const Paint& paint);

/// Applies a part's `taper`, `twist` and `bend`, each of which works up the y axis.
void Deform(Geometry& geometry, const Recipe& part);

/// Applies a part's `repeat` and then its `mirror`.
void Multiply(Geometry& geometry, const Recipe& part);

/// Copies of `sprout` standing on `host`, with y outwards, where an entry of `scatter` puts them.
Geometry Scatter(const Geometry& host, const Geometry& sprout, const Recipe& recipe);

}  // namespace zentrox::bake
