// Open water: the vertex colour, with drifting ripples that mirror the sky and carry lines of foam.

#include "include/view.glsl"

uniform color _FoamColor = vec4(1.0, 1.0, 1.0, 0.45);
uniform float _RippleScale = 0.012;
uniform color _BaseColor = vec4(1.0, 1.0, 1.0, 1.0);
// With _RIPPLES, the heights that wading and splashes leave, over a square of 1 / _RScale units that repeats.
uniform sampler2D _WaveTex;
uniform vec4 _RScale = vec4(0.01, 0.01, 0.0, 0.0);
uniform vec4 _Stride = vec4(0.00390625, 0.00390625, 0.0, 0.0);
uniform float _RippleStrength = 6.0;

varying vec3 vPosition;
varying vec3 vColor;

#ifdef VERTEX
#include "include/mesh_vertex.glsl"

void main() {
    Placed placed = placeVertex();
    vPosition = placed.position;
    vColor = placed.tint.rgb * _BaseColor.rgb;
    gl_Position = uWorldToClip * vec4(placed.position, 1.0);
}
#endif

#ifdef FRAGMENT
#include "include/detail.glsl"
#include "include/lighting.glsl"

out vec4 fragment;

void main() {
    vec2 at = vPosition.xz * _RippleScale;
    vec4 swell = texture(uNoise, at * 0.45 + uEye.w * vec2(0.003, 0.002));
    vec4 ripple = texture(uNoise, at + swell.gb * 0.03 - uEye.w * vec2(0.005, -0.004));
    vec2 slope = (swell.gb + ripple.gb - 1.0) * 0.4;
#if defined(_RIPPLES) && defined(HAS_WaveTex)
    vec2 onField = vPosition.xz * _RScale.xy + 0.5;
    vec2 dx = vec2(_Stride.x, 0.0);
    vec2 dy = vec2(0.0, _Stride.y);
    slope += _RippleStrength * vec2(texture(_WaveTex, onField - dx).r - texture(_WaveTex, onField + dx).r,
                                    texture(_WaveTex, onField - dy).r - texture(_WaveTex, onField + dy).r);
#endif

    vec3 toEye = uEye.xyz - vPosition;
    float eyeDistance = length(toEye);
    float foam = smoothstep(0.022, 0.006, abs(ripple.a - 0.5)) * smoothstep(0.42, 0.6, swell.a);
    foam *= _FoamColor.a * saturate(1.5 - eyeDistance / 160.0);
    vec3 albedo = mix(vColor * (0.7 + 0.6 * swell.a), _FoamColor.rgb, foam);

    // Leaning the surface to the eye keeps its own colour at grazing angles, where it would mirror only haze.
    vec3 view = toEye / eyeDistance;
    vec3 normal = normalize(vec3(slope.x, 1.0, slope.y) + view * 0.35);
    Surface surface = Surface(vPosition, normal, view, albedo, 0.82, 0.0);
    vec3 lit = shade(surface, sunVisibility(vPosition, vec3(0.0, 1.0, 0.0)));
    fragment = vec4(mix(lit, uFogColor.rgb, fogAmount(eyeDistance)), 1.0);
}
#endif
