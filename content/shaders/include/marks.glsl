// Marks that hits leave on a shell, and the glow around a claw that punches or guards.
// Their positions are given in the renderer's mark space.

#ifdef _DAMAGED
uniform vec4 _Points[10];  // xyz: centre, w: 1 - radius
uniform vec4 _Data[10];    // dirt, heat, burn, clip

void applyDamage(vec3 at, inout Surface surface, inout vec3 glow) {
    float ragged = texture(uNoise, (at.xz + at.y * vec2(0.7, -0.6)) * 0.45).r;
    vec3 mark = vec3(0.0);
    for (int i = 0; i < 10; ++i) {
        float radius = max(1.0 - _Points[i].w, 1e-3) * (0.9 + 2.2 * ragged);
        mark = max(mark, _Data[i].xyz * saturate(1.0 - distance(at, _Points[i].xyz) / radius));
    }
    float soot = saturate(mark.x * 4.0);
    surface.albedo *= 1.0 - 0.8 * soot;
    surface.gloss *= 1.0 - 0.7 * soot;
    glow += vec3(4.0, 0.3, 0.02) * mark.y * mark.y * mark.y + vec3(7.0, 2.6, 0.3) * pow(mark.z + 1e-4, 5.0);
}
#endif

#if defined(_ARM_SINGLE) || defined(_ARM_TWIN)
uniform color _ArmEmission = vec4(1.0, 0.2, 0.15, 1.0);
uniform vec4 _EmitPoint[2];
uniform float _emitRadius[2];

float clawNearness(vec3 at, int arm) {
    return saturate(1.0 - (distance(at, _EmitPoint[arm].xyz) + 1e-3) / max(_emitRadius[arm], 1e-4));
}

void applyArmGlow(vec3 at, float edge, inout Surface surface, inout vec3 glow) {
    float nearness = clawNearness(at, 0);
#ifdef _ARM_TWIN
    nearness = max(nearness, clawNearness(at, 1));
#endif
    // The shell's own colour gives way, or a red glow on a green claw would read as yellow.
    surface.albedo *= saturate(1.0 - 2.0 * nearness);
    glow += _ArmEmission.rgb * nearness * (2.0 + 7.0 * edge * edge);
}
#endif
