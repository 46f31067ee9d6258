// Colours the edges of a view, and flares on the side from which a hit came.

#include "include/ui_vertex.glsl"

uniform float _Direction = 0.0;  // to the attacker: radians from straight ahead towards the right
uniform float _Power = 0.1;      // 9 at the hit

#ifdef FRAGMENT
void main() {
    vec2 fromMiddle = vUv * 2.0 - 1.0;
    vec2 toSource = vec2(sin(_Direction), cos(_Direction));
    float facing = max(dot(fromMiddle, toSource), 0.0);
    float edge = smoothstep(0.65, 1.35, length(fromMiddle));
    float alpha = min(edge * (1.0 + 0.35 * _Power * facing * facing), 1.0) * vColor.a;
    fragment = vec4(vColor.rgb * alpha, alpha);
}
#endif
