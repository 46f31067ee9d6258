// Turns the scene's linear light into the picture on screen: focus, bloom, exposure, tone curve and grading.
// Colours come in and go out premultiplied by their alpha.

#include "include/full_screen.glsl"

uniform sampler2D _MainTex;
uniform sampler2D uBloom;
uniform sampler2D uBlurred;
uniform highp sampler2D uDepth;
uniform vec3 uGain;
uniform float uBloomIntensity;
uniform vec3 uGrade;  // saturation, contrast, vignette
uniform vec4 uFocus;  // distance, strength, near plane, far plane

#ifdef FRAGMENT
float defocus() {
    float depth = uFocus.z * uFocus.w / (uFocus.w - texture(uDepth, vUv).r * (uFocus.w - uFocus.z));
    return smoothstep(0.12, 0.6, abs(depth - uFocus.x) / depth) * uFocus.y;
}

vec4 shoulder(vec4 light) {
    const float start = 0.6;
    vec4 over = max(light - start, 0.0);
    return light - over + (1.0 - start) * over / (over + 1.0 - start);
}

// Leaves mid-tones as authored and rolls highlights off like film. A bright surface keeps its hue; hotter light runs
// channel by channel from orange through yellow to white.
vec3 toneCurve(vec3 light) {
    float peak = max(max(light.r, light.g), max(light.b, 1e-5));
    vec4 rolled = shoulder(vec4(light + max(peak - 2.0, 0.0) * 0.035, peak));
    return mix(light * (rolled.a / peak), rolled.rgb, min(0.25 + 0.2 * peak, 0.9));
}

vec3 toEncoded(vec3 linear) {
    return max(1.055 * pow(linear + 1e-6, vec3(1.0 / 2.4)) - 0.055, 0.0);
}

void main() {
    vec4 scene = texelFetch(_MainTex, ivec2(vUv * vec2(textureSize(_MainTex, 0))), 0);
#ifdef DEPTH_OF_FIELD
    scene.rgb = mix(scene.rgb, texture(uBlurred, vUv).rgb, defocus());
#endif
#ifdef BLOOM
    scene.rgb += texture(uBloom, vUv).rgb * uBloomIntensity;
#endif
    vec2 fromCentre = vUv - 0.5;
    vec3 light = max(scene.rgb, 0.0) * uGain * max(1.0 - dot(fromCentre, fromCentre) * 2.0 * uGrade.z, 0.0);

    // Where the background shows through, the curves must see the colour, not its mix with black.
    float glow = max(max(max(light.r, light.g), light.b) - scene.a, 0.0);
    float cover = clamp(scene.a + sqrt(glow), 1e-4, 1.0);
    vec3 picture = toEncoded(toneCurve(light / cover));
    picture = mix(picture, picture * picture * (3.0 - 2.0 * picture), uGrade.y);
    picture = mix(vec3(dot(picture, vec3(0.3, 0.55, 0.15))), picture, uGrade.x);

    // A trace of noise hides the bands of a clear sky.
    float noise = fract(52.9829 * fract(dot(gl_FragCoord.xy, vec2(0.06711, 0.00584)))) - 0.5;
    fragment = vec4(picture * cover + noise * scene.a / 255.0, scene.a);
}
#endif
