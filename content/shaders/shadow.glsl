// Writes the depth of shadow casters as the sun sees them.

#ifdef VERTEX
#include "include/mesh_vertex.glsl"

uniform mat4 uWorldToSun;

void main() {
    gl_Position = uWorldToSun * vec4(placeVertex().position, 1.0);
}
#endif

#ifdef FRAGMENT
void main() {
}
#endif
