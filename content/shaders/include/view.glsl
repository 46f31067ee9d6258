// What every shader may know about the view being drawn. Mirrors ViewBlock in the engine. Colours are linear.

layout(std140) uniform View {
    mat4 uWorldToClip;
    mat4 uClipToWorld;
    mat4 uWorldToShadow;
    vec4 uEye;            // xyz: position, w: game time in seconds
    vec4 uSunDirection;   // xyz: towards the sun, w: strength of its shadows
    vec4 uSunColor;
    vec4 uAmbientSky;
    vec4 uAmbientEquator;
    vec4 uAmbientGround;
    vec4 uSkyZenith;
    vec4 uSkyHorizon;
    vec4 uSkyGround;
    vec4 uFogColor;
    vec4 uFog;            // x: start, y: density, z: greatest opacity
    vec4 uShadowTexel;    // x: in the map, y: in the world
    vec4 uLampPositions[8];  // w: 1 / range squared
    vec4 uLampColors[8];
    ivec4 uLampCount;
};

// Tiling noise. r: fractal height, gb: its slope around 0.5, a: a second, billowy height.
uniform sampler2D uNoise;

float saturate(float value) {
    return clamp(value, 0.0, 1.0);
}

vec3 toLinear(vec3 encoded) {
    return encoded * (encoded * (encoded * 0.305306 + 0.682171) + 0.012523);
}

// A texture holds sRGB multiplied by alpha.
vec4 decodeTexel(vec4 texel) {
    return vec4(toLinear(texel.rgb / max(texel.a, 1e-3)), texel.a);
}

float fogAmount(float eyeDistance) {
    return uFog.z * (1.0 - exp2(-uFog.y * max(eyeDistance - uFog.x, 0.0)));
}
