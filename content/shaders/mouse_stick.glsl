// The pointer inside the mouse stick's ring: a slice of the disc that opens towards the push, brightest at the rim.

#include "include/ui_vertex.glsl"

uniform float _Direction = 0.0;  // radians from straight up towards the right

#ifdef FRAGMENT
void main() {
    vec2 fromMiddle = vUv * 2.0 - 1.0;
    float radius = length(fromMiddle);
    vec2 along = vec2(sin(_Direction), cos(_Direction));
    float facing = dot(fromMiddle, along) / max(radius, 1e-4);
    float slice = smoothstep(0.80, 0.86, facing) * smoothstep(1.0, 0.96, radius);
    float alpha = slice * (0.25 + 0.75 * radius) * vColor.a;
    fragment = vec4(vColor.rgb * alpha, alpha);
}
#endif
