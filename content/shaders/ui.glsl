// A tinted picture on a canvas, or the glyphs of a text.

#include "include/ui_vertex.glsl"

uniform vec4 _Color = vec4(1.0, 1.0, 1.0, 1.0);
uniform sampler2D _MainTex;

#ifdef FRAGMENT
void main() {
    vec4 tint = vColor * _Color;
    vec4 texel = texture(_MainTex, vUv);
#ifdef DISTANCE_FIELD
    float perPixel = max(length(vec2(dFdx(texel.r), dFdy(texel.r))), 1e-4);
    texel = vec4(clamp((texel.r - vEdge) / perPixel * 0.85 + 0.5, 0.0, 1.0));
#endif
    fragment = texel * vec4(tint.rgb * tint.a, tint.a);
}
#endif
