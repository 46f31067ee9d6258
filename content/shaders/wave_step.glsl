// One step of the wave equation on a field that wraps: the next height from the two before it and this frame's
// pushes. Heights are stored about 0.5.

#include "include/full_screen.glsl"

uniform sampler2D _PrevTex;
uniform sampler2D _PrevPrevTex;
uniform sampler2D _InputTex;
uniform vec4 _Stride = vec4(0.00390625, 0.00390625, 0.0, 0.0);
uniform float _RoundAdjuster = 0.0;
uniform float _Damping = 0.985;

#ifdef FRAGMENT
float height(sampler2D field, vec2 at) { return texture(field, at).r - 0.5; }

void main() {
    vec2 dx = vec2(_Stride.x, 0.0);
    vec2 dy = vec2(0.0, _Stride.y);
    float around = height(_PrevTex, vUv + dx) + height(_PrevTex, vUv - dx) + height(_PrevTex, vUv + dy) +
                   height(_PrevTex, vUv - dy);
    float next = (around * 0.5 - height(_PrevPrevTex, vUv)) * _Damping;
#ifdef HAS_InputTex
    next += texture(_InputTex, vUv).r - 0.5;
#endif
    fragment = vec4(vec3(clamp(next + 0.5 + _RoundAdjuster, 0.0, 1.0)), 1.0);
}
#endif
