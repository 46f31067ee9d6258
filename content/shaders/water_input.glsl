// Stamps this frame's pushes on the water into a square that wraps, as bumps about a neutral 0.5.

#include "include/full_screen.glsl"

uniform vec4 _Points[64];  // x, y in the square, strength, half width
uniform float _PointCount = 0.0;
uniform vec4 _RScale = vec4(0.01, 0.01, 0.0, 0.0);

#ifdef FRAGMENT
void main() {
    float scale = 1.0 / _RScale.x;
    vec2 at = (vUv - 0.5) * scale;
    float push = 0.0;
    for (int i = 0; i < int(_PointCount); ++i) {
        vec2 apart = at - _Points[i].xy;
        apart -= scale * round(apart / scale);
        float reach = max(_Points[i].w, 1e-3);
        push += _Points[i].z * smoothstep(1.0, 0.0, length(apart) / reach);
    }
    fragment = vec4(vec3(clamp(0.5 - 0.5 * push, 0.0, 1.0)), 0.5);
}
#endif
