// A gradient sky with the sun, drifting clouds and, with _STARS, a night's stars.
// With _DOME it is drawn on a mesh round the eye, for cameras that clear to a plain colour.

#include "include/view.glsl"

#ifndef _DOME
#include "include/full_screen.glsl"
#else
varying vec3 vDirection;
#ifdef VERTEX
#include "include/mesh_vertex.glsl"

void main() {
    vDirection = aPosition;
    gl_Position = (uWorldToClip * vec4(aPosition, 0.0)).xyww * vec4(1.0, 1.0, 0.999999, 1.0);
}
#else
out vec4 fragment;
#endif
#endif

uniform color _ZenithColor = vec4(0.13, 0.48, 0.9, 1.0);
uniform color _HorizonColor = vec4(0.76, 0.9, 1.0, 1.0);
uniform color _GroundColor = vec4(0.46, 0.41, 0.36, 1.0);
uniform color _CloudColor = vec4(1.0, 1.0, 1.0, 1.0);
uniform color _CloudShade = vec4(0.7, 0.79, 0.92, 1.0);
uniform float _CloudCover = 0.45;
uniform float _CloudScale = 1.0;
uniform float _CloudSpeed = 1.0;
uniform float _SunSize = 2.0;

#ifdef FRAGMENT
vec3 sunLight(vec3 direction) {
    float away = max(1.0 - dot(direction, uSunDirection.xyz), 0.0);
    float radius = 0.5 * radians(_SunSize) * radians(_SunSize) + 1e-7;
    float disc = saturate((1.0 - away / radius) * 5.0);
    return uSunColor.rgb * (disc * 12.0 + 0.7 / (1.0 + away * 260.0) + 0.14 / (1.0 + away * 9.0));
}

float starLight(vec3 direction) {
    vec3 at = direction * 70.0;
    vec3 random = fract(sin(floor(at) * mat3(12.9, 78.2, 37.7, 39.3, 11.1, 83.2, 73.2, 52.2, 9.1)) * 4375.85);
    float star = saturate(1.0 - distance(fract(at), 0.25 + 0.5 * random) * 6.0);
    return star * star * random.x * random.y * 14.0 * saturate(direction.y * 5.0);
}

vec3 overlayClouds(vec3 sky, vec3 direction) {
    float height = max(direction.y, 0.0);
    vec2 at = direction.xz / (height + 0.28) * (0.2 / _CloudScale) + uEye.w * _CloudSpeed * vec2(0.0016, 0.0007);
    float billow = texture(uNoise, at).a;
    float density = billow + _CloudCover * 0.75 - 0.87;
    // A cloud is bright where it thins out towards the sun and the zenith, and shaded under its thick middle.
    vec2 toLight = (uSunDirection.xz * 0.6 - direction.xz) * 0.014;
    float lit = saturate(0.85 + (billow - texture(uNoise, at + toLight).a) * 5.0 - density * 1.6);
    vec3 cloud = mix(_CloudShade.rgb, _CloudColor.rgb * 1.25, lit);
    return mix(sky, cloud, smoothstep(0.0, 0.09, density) * smoothstep(0.01, 0.16, height) * _CloudColor.a);
}

void main() {
#ifdef _DOME
    vec3 direction = normalize(vDirection);
#else
    vec4 far = uClipToWorld * vec4(vUv * 2.0 - 1.0, 0.99, 1.0);
    vec3 direction = normalize(far.xyz - uEye.xyz * far.w);
#endif

    float fall = 1.0 - saturate(direction.y);
    fall *= fall;
    vec3 sky = mix(_ZenithColor.rgb, _HorizonColor.rgb, fall * fall * (0.55 + 0.45 * fall * fall));
    sky += sunLight(direction);
#ifdef _STARS
    sky += starLight(direction);
#endif
    sky = overlayClouds(sky, direction);
    sky = mix(sky, _GroundColor.rgb, saturate(-direction.y * 4.0));

    // Distant land fades into the fog, so the horizon has to as well.
    float haze = saturate(1.0 - max(direction.y, 0.0) * 9.0);
    fragment = vec4(mix(sky, uFogColor.rgb, haze * haze * fogAmount(1e5)), 1.0);
}
#endif
