// The wall and ceiling of the shrinking zone. The mesh is a unit cylinder that rides on a camera, so that it is never
// culled; the wall's real place comes from the properties, and only the camera that carries it draws it.

#include "include/view.glsl"

uniform color _Color = vec4(1.0, 0.16, 0.42, 1.0);
uniform vec4 _CenterPos = vec4(0.0, 0.0, 0.0, 0.0);
uniform float _AreaRange = 1e30;   // the present radius, squared
uniform float _StageRange = 0.0;   // the first radius, squared
uniform float _Height = 1e30;

varying vec3 vFromCenter;
varying float vIsCeiling;

const float kNoLimit = 1e9;
const float kWallHeight = 26.0;

#ifdef VERTEX
#include "include/mesh_vertex.glsl"

void main() {
    bool isOwnView = distance(placeVertex().position, uEye.xyz) < 2.0;
    vIsCeiling = step(0.9, aNormal.y);
    bool isShown = vIsCeiling > 0.5 ? _Height < kNoLimit : _AreaRange < kNoLimit;

    float radius = sqrt(min(_AreaRange, _StageRange));
    float top = _Height < kNoLimit ? _Height : kWallHeight;
    vFromCenter = vec3(aPosition.x * radius, aPosition.y > 0.0 ? top : -8.0, aPosition.z * radius);
    gl_Position = isOwnView && isShown ? uWorldToClip * vec4(_CenterPos.xyz + vFromCenter, 1.0) : vec4(2.0, 2.0, 2.0, 1.0);
}
#endif

#ifdef FRAGMENT
out vec4 fragment;

void main() {
    float around = atan(vFromCenter.z, vFromCenter.x) * 24.0 / 3.14159;
    float chevron = fract(vFromCenter.y * 0.22 + abs(fract(around) - 0.5) - uEye.w * 0.6);
    float stripes = smoothstep(0.0, 0.06, chevron) * (1.0 - smoothstep(0.3, 0.36, chevron));
    float foot = exp2(-abs(vFromCenter.y) * 1.2);
    float fade = mix(saturate(1.0 - vFromCenter.y / kWallHeight), 0.3, vIsCeiling);
    fragment = vec4(_Color.rgb * (1.2 + 1.5 * stripes + 3.0 * foot), saturate((0.14 + 0.22 * stripes + 0.6 * foot) * fade));
}
#endif
