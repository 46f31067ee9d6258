// A tinted picture on a canvas, or the glyphs of a text.

#include "include/ui_vertex.glsl"

uniform vec4 _Color = vec4(1.0, 1.0, 1.0, 1.0);
uniform sampler2D _MainTex;
uniform vec4 _hueShift = vec4(0.0, 1.0, 1.0, 0.0);

#ifdef FRAGMENT
#ifdef DISTANCE_FIELD
// How much a glyph's field changes from texel to texel: a half, over DistanceField::kReach.
const float kLevelPerTexel = 0.5 / 11.0;

// Four samples a pixel keep the thin strokes of small ideographs apart.
float GlyphCoverage() {
    vec2 across = dFdx(vUv);
    vec2 upward = dFdy(vUv);
    vec4 levels = vec4(texture(_MainTex, vUv + 0.125 * across + 0.375 * upward).r,
                       texture(_MainTex, vUv + 0.375 * across - 0.125 * upward).r,
                       texture(_MainTex, vUv - 0.125 * across - 0.375 * upward).r,
                       texture(_MainTex, vUv - 0.375 * across + 0.125 * upward).r);
    float texelsPerPixel = length(across * vec2(textureSize(_MainTex, 0)));
    float softness = clamp(0.5 * texelsPerPixel * kLevelPerTexel, 1e-4, vEdge);
    return dot(clamp((levels - vEdge) / softness + 0.5, 0.0, 1.0), vec4(0.25));
}
#endif

// Turns the hue by x degrees around the grey axis, then scales saturation by y and value by z. Pictures are stored
// with their alpha multiplied in, which the turn keeps.
vec3 shiftHue(vec3 rgb) {
#ifdef _HUE_ENABLED
    const vec3 grey = vec3(0.57735);
    vec3 neutral = grey * dot(grey, rgb);
    float angle = radians(_hueShift.x);
    vec3 chroma = (rgb - neutral) * cos(angle) + cross(grey, rgb) * sin(angle);
    return max((neutral + chroma * _hueShift.y) * _hueShift.z, 0.0);
#else
    return rgb;
#endif
}

void main() {
    vec4 tint = vColor * _Color;
#ifdef DISTANCE_FIELD
    vec4 texel = vec4(GlyphCoverage());
#else
    vec4 texel = texture(_MainTex, vUv);
    texel.rgb = shiftHue(texel.rgb);
#endif
    fragment = texel * vec4(tint.rgb * tint.a, tint.a);
}
#endif
