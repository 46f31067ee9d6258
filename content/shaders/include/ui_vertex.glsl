// The vertex stage of UI shaders. The UI is blended as it is authored, in sRGB.
// Textures come in, and colours go out, multiplied by their alpha.

varying vec2 vUv;
varying vec4 vColor;
varying float vEdge;

#ifdef VERTEX
layout(location = 0) in vec2 aPosition;
layout(location = 1) in float aEdge;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform vec4 uPixelToClip;  // scale in xy, offset in zw

void main() {
    vUv = aUv;
    vColor = aColor;
    vEdge = aEdge;
    gl_Position = vec4(aPosition * uPixelToClip.xy + uPixelToClip.zw, 0.0, 1.0);
}
#else
out vec4 fragment;
#endif
