#pragma once

#include "bake/model/geometry.h"

namespace zentrox::bake {

// Each reads the map under the key of its own name in a part; docs/content.md lists the fields.

Geometry MakeBox(const Recipe& recipe);
Geometry MakeExtrusion(const Recipe& recipe);
Geometry MakePlane(const Recipe& recipe);

Geometry MakeLathe(const Recipe& recipe);
Geometry MakeSphere(const Recipe& recipe);
Geometry MakeCylinder(const Recipe& recipe);
Geometry MakeTorus(const Recipe& recipe);

Geometry MakeTube(const Recipe& recipe);
Geometry MakeLoft(const Recipe& recipe);
Geometry MakeShell(const Recipe& recipe);

Geometry MakeBlend(const Recipe& recipe);

}  // namespace zentrox::bake
