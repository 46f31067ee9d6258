// One step down or up a pyramid of ever smaller pictures. With BRIGHT_PASS only what should bloom gets through.

#include "include/full_screen.glsl"

uniform sampler2D _MainTex;
uniform vec2 uStep;
uniform float uThreshold;
uniform float uWeight;

#ifdef FRAGMENT
void main() {
    vec2 flipped = vec2(uStep.x, -uStep.y);
    vec3 mean = 0.25 * (texture(_MainTex, vUv + uStep).rgb + texture(_MainTex, vUv - uStep).rgb +
                        texture(_MainTex, vUv + flipped).rgb + texture(_MainTex, vUv - flipped).rgb);
#ifdef BRIGHT_PASS
    // The cap keeps a lone glint from flickering as a big blob.
    float peak = max(max(mean.r, mean.g), max(mean.b, 1e-4));
    float excess = clamp(peak - 0.8 * uThreshold, 0.0, 6.0);
    mean *= excess * excess / ((excess + 0.5 * uThreshold + 1e-4) * peak);
#endif
    fragment = vec4(mean, uWeight);
}
#endif
