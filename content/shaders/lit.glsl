// The standard surface: creatures, gadgets and stages.

#include "include/view.glsl"

uniform color _Color = vec4(1.0, 1.0, 1.0, 1.0);
uniform float _Gloss = 0.35;
uniform float _Metal = 0.0;
uniform float _Glow = 0.0;
uniform float _Sheen = 0.12;
uniform color _EmissionColor = vec4(0.0, 0.0, 0.0, 1.0);
uniform color _RimColor = vec4(1.0, 1.0, 1.0, 1.0);
uniform float _RimPower = 4.0;
uniform vec4 _hueShift = vec4(0.0, 1.0, 1.0, 0.0);
uniform float _GrainScale = 0.25;
uniform float _GrainStrength = 0.3;
uniform float _GrainBump = 0.3;
uniform float _NormalStrength = 1.0;
uniform float _Cutoff = 0.5;
uniform vec4 _MainTexTiling = vec4(1.0, 1.0, 0.0, 0.0);
uniform sampler2D _MainTex;
uniform sampler2D _NormalMap;

#if defined(_DAMAGED) || defined(_ARM_SINGLE) || defined(_ARM_TWIN)
#define MARKED
#endif
#if defined(_GRAIN) || defined(_TRIPLANAR)
#define PROJECTED
#endif

varying vec3 vPosition;
varying vec3 vNormal;
varying vec4 vColor;
varying vec2 vUv;
#ifdef PROJECTED
varying vec3 vRestPosition;
varying vec3 vRestNormal;
#endif
#ifdef MARKED
varying vec3 vMarkPosition;
#endif

// Turns the hue by x degrees around the grey axis, then scales saturation by y and value by z.
vec3 shiftHue(vec3 linear) {
#ifdef _HUE_ENABLED
    const vec3 grey = vec3(0.57735);
    vec3 encoded = sqrt(max(linear, 0.0));
    vec3 neutral = grey * dot(grey, encoded);
    float angle = radians(_hueShift.x);
    vec3 chroma = (encoded - neutral) * cos(angle) + cross(grey, encoded) * sin(angle);
    encoded = max((neutral + chroma * _hueShift.y) * _hueShift.z, 0.0);
    return encoded * encoded;
#else
    return linear;
#endif
}

#ifdef VERTEX
#include "include/mesh_vertex.glsl"

uniform mat4 uWorldToMarks;

void main() {
    Placed placed = placeVertex();
    vPosition = placed.position;
    vNormal = placed.normal;
    vColor = placed.tint * _Color;
#ifndef HAS_MainTex
    vColor.rgb = shiftHue(vColor.rgb);
#endif
#ifdef BLEND_OPAQUE
    // Here a vertex's alpha says how much of the tint it takes: eyes and bellies keep their own colours.
    vColor = vec4(mix(placed.tint.rgb, vColor.rgb, aColor.a), 1.0);
#endif
    vUv = aUv * _MainTexTiling.xy + _MainTexTiling.zw;
#ifdef PROJECTED
    vRestPosition = placed.restPosition;
    vRestNormal = aNormal;
#endif
#ifdef MARKED
    vMarkPosition = (uWorldToMarks * vec4(placed.position, 1.0)).xyz;
#endif
    gl_Position = uWorldToClip * vec4(placed.position, 1.0);
}
#endif

#ifdef FRAGMENT
#include "include/detail.glsl"
#include "include/lighting.glsl"
#include "include/marks.glsl"

out vec4 fragment;

vec4 baseColor() {
#ifdef HAS_MainTex
#ifdef _TRIPLANAR
    vec4 texel = sampleTriplanar(_MainTex, vRestPosition * _MainTexTiling.x, planeWeights(vRestNormal));
#else
    vec4 texel = texture(_MainTex, vUv);
#endif
    texel = decodeTexel(texel) * vColor;
    return vec4(shiftHue(texel.rgb), texel.a);
#else
    return vColor;
#endif
}

#ifdef HAS_NormalMap
vec2 mapSlope(vec2 at) {
    return (1.0 - 2.0 * texture(_NormalMap, at).xy) * vec2(_NormalStrength, -_NormalStrength);
}

void applyNormalMap(inout Surface surface) {
#ifdef _TRIPLANAR
    vec3 at = vRestPosition * _MainTexTiling.x;
    vec3 slope = blendSlopes(mapSlope(at.zy), mapSlope(at.xz), mapSlope(at.xy), planeWeights(vRestNormal));
    surface.normal = tiltNormal(surface.normal, vPosition, riseOf(slope, vRestPosition));
#else
    surface.normal = tiltAlongUv(surface.normal, vPosition, vUv, mapSlope(vUv));
#endif
}
#endif

#ifdef _GRAIN
void applyGrain(inout Surface surface) {
    vec3 weights = planeWeights(vRestNormal);
    vec3 at = vRestPosition * _GrainScale;
    vec3 x = texture(uNoise, at.zy).rgb - 0.5;
    vec3 y = texture(uNoise, at.xz).rgb - 0.5;
    vec3 z = texture(uNoise, at.xy).rgb - 0.5;
    float height = dot(vec3(x.r, y.r, z.r), weights) * _GrainStrength;
    surface.albedo *= 1.0 + 1.6 * height;
    surface.gloss = saturate(surface.gloss * (1.0 + height));
    vec3 slope = blendSlopes(x.gb, y.gb, z.gb, weights) * (2.0 * _GrainBump);
    surface.normal = tiltNormal(surface.normal, vPosition, riseOf(slope, vRestPosition));
}
#endif

void main() {
    vec4 base = baseColor();
#ifdef _CUTOUT
    if (base.a < _Cutoff) {
        discard;
    }
#endif
    vec3 toEye = uEye.xyz - vPosition;
    float eyeDistance = length(toEye);
    vec3 normal = normalize(gl_FrontFacing ? vNormal : -vNormal);
    Surface surface = Surface(vPosition, normal, toEye / eyeDistance, base.rgb, _Gloss, _Metal);
#ifdef HAS_NormalMap
    applyNormalMap(surface);
#endif
#ifdef _GRAIN
    applyGrain(surface);
#endif

    float edge = 1.0 - saturate(dot(normal, surface.toEye));
    vec3 glow = _EmissionColor.rgb + base.rgb * _Glow;
    // A soft light along outlines lifts a shape off whatever stands behind it.
    glow += (base.rgb + 0.25) * (uAmbientSky.rgb + 0.3 * uSunColor.rgb) * (edge * edge * edge * _Sheen);
#ifdef _RIM_LIGHT
    glow += _RimColor.rgb * (3.0 * pow(min(edge * 1.25, 1.0) + 1e-4, _RimPower));
#endif
#ifdef _DAMAGED
    applyDamage(vMarkPosition, surface, glow);
#endif
#if defined(_ARM_SINGLE) || defined(_ARM_TWIN)
    applyArmGlow(vMarkPosition, edge, surface, glow);
#endif

    vec3 lit = mix(shade(surface, sunVisibility(vPosition, normal)) + glow, uFogColor.rgb, fogAmount(eyeDistance));
#ifdef BLEND_OPAQUE
    fragment = vec4(lit, 1.0);
#else
    fragment = vec4(lit, base.a);
#endif
}
#endif
