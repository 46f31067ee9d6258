// Surfaces that give their own light: particles, lines, trails, energy blades and shields.
// A keyword picks a built-in shape, so most effects need no texture.

#include "include/view.glsl"

uniform color _Color = vec4(1.0, 1.0, 1.0, 1.0);
uniform color _TintColor = vec4(1.0, 1.0, 1.0, 1.0);
uniform color _EmissionColor = vec4(0.0, 0.0, 0.0, 1.0);
uniform float _Intensity = 1.0;
uniform color _RimColor = vec4(1.0, 1.0, 1.0, 1.0);
uniform float _RimPower = 3.0;
uniform vec4 _MainTexTiling = vec4(1.0, 1.0, 0.0, 0.0);
uniform vec4 _Scroll = vec4(0.0, 0.0, 0.0, 0.0);
uniform sampler2D _MainTex;

varying vec4 vColor;
varying vec2 vUv;
varying float vFog;
#ifdef _RIM_LIGHT
varying vec3 vNormal;
varying vec3 vToEye;
#endif

#ifdef VERTEX
#include "include/mesh_vertex.glsl"

void main() {
    Placed placed = placeVertex();
    vColor = placed.tint * _Color * _TintColor;
    vColor.rgb *= _Intensity;
#ifdef _DAYLIT
    vColor.rgb *= uAmbientEquator.rgb + uSunColor.rgb * 0.6;
#endif
    vUv = aUv;
    vFog = fogAmount(distance(uEye.xyz, placed.position));
#ifdef _RIM_LIGHT
    vNormal = placed.normal;
    vToEye = uEye.xyz - placed.position;
#endif
    gl_Position = uWorldToClip * vec4(placed.position, 1.0);
}
#endif

#ifdef FRAGMENT
out vec4 fragment;

// Brightness in x, coverage in y.
vec2 shape() {
    vec2 at = vUv * 2.0 - 1.0;
    float inside = saturate(1.0 - length(at));
#if defined(_GLOW)
    return vec2(1.0, inside * inside);
#elif defined(_DISC)
    return vec2(1.0, saturate(inside * 8.0));
#elif defined(_RING)
    return vec2(1.0, saturate(inside * 22.0) * pow(1.0 - inside, 12.0));
#elif defined(_STAR)
    float rays = saturate(1.0 - sqrt(abs(at.x)) - sqrt(abs(at.y)) + 0.12 * inside);
    return vec2(1.0, saturate(rays * 2.5 + inside * inside * inside * 0.6));
#elif defined(_SMOKE)
    float billow = texture(uNoise, vUv * 0.4).a;
    return vec2(0.7 + 0.5 * billow, smoothstep(0.0, 0.55, inside * (0.35 + 1.3 * billow) - 0.06));
#elif defined(_BEAM)
    float across = saturate(1.0 - abs(at.y));
    return vec2(1.0 + 2.0 * across * across * across * across, across * across);
#elif defined(_SWEEP)
    float streaks = texture(uNoise, vec2(vUv.x * 0.03, vUv.y * 0.9)).r;
    float tip = vUv.y * vUv.y;
    return vec2(0.7 + 1.6 * tip * tip, saturate(tip * (0.3 + 1.3 * streaks)) * saturate((1.0 - vUv.y) * 24.0));
#else
    return vec2(1.0);
#endif
}

void main() {
    vec4 result = vColor * shape().xxxy;
#ifdef HAS_MainTex
    result *= decodeTexel(texture(_MainTex, vUv * _MainTexTiling.xy + _MainTexTiling.zw + _Scroll.xy * uEye.w));
#endif
    result.rgb += _EmissionColor.rgb;
#ifdef _RIM_LIGHT
    float rim = pow(max(1.0 - abs(dot(normalize(vNormal), normalize(vToEye))), 1e-4), _RimPower) * _RimColor.a;
    result += vec4(_RimColor.rgb * (rim * 3.0 * _Intensity), rim);
#endif
#ifdef BLEND_ADDITIVE
    result.rgb *= 1.0 - vFog;
#else
    result.rgb = mix(result.rgb, uFogColor.rgb, vFog);
#endif
#ifdef BLEND_OPAQUE
    result.a = 1.0;
#endif
    fragment = vec4(result.rgb, saturate(result.a));
}
#endif
