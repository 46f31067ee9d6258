// Copies a picture. With SMOOTH_EDGES it blurs along the stair-steps of high-contrast edges.

#include "include/full_screen.glsl"

uniform sampler2D _MainTex;

#ifdef FRAGMENT
float brightness(vec2 at) {
    return dot(texture(_MainTex, at), vec4(0.3, 0.55, 0.15, 0.3));
}

void main() {
#ifdef SMOOTH_EDGES
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    vec2 flipped = vec2(texel.x, -texel.y);
    float rising = brightness(vUv + 0.5 * texel) - brightness(vUv - 0.5 * texel);
    float falling = brightness(vUv + 0.5 * flipped) - brightness(vUv - 0.5 * flipped);
    vec2 along = vec2(falling - rising, rising + falling);
    float contrast = max(abs(along.x), abs(along.y));
    along = clamp(along / (min(abs(along.x), abs(along.y)) * 1.7 + 0.02), -1.25, 1.25);
    along *= texel * smoothstep(0.03, 0.12, contrast);
    fragment = 0.5 * (texture(_MainTex, vUv + along) + texture(_MainTex, vUv - along));
#else
    fragment = texture(_MainTex, vUv);
#endif
}
#endif
