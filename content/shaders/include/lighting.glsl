// The game's one lighting model: a sun, a few lamps, three-colour ambient light and a reflected sky.

struct Surface {
    vec3 position;
    vec3 normal;
    vec3 toEye;
    vec3 albedo;
    float gloss;
    float metal;
};

#ifdef SHADOWS
uniform highp sampler2DShadow uShadowMap;

float sunVisibility(vec3 position, vec3 normal) {
    vec3 at = (uWorldToShadow * vec4(position + normal * (uShadowTexel.y * 2.2), 1.0)).xyz;
    at.z = min(at.z, 1.0);
    vec2 a = vec2(1.1, 0.4) * uShadowTexel.x;
    vec2 b = vec2(-a.y, a.x);
    float lit = texture(uShadowMap, vec3(at.xy + a, at.z)) + texture(uShadowMap, vec3(at.xy - a, at.z)) +
                texture(uShadowMap, vec3(at.xy + b, at.z)) + texture(uShadowMap, vec3(at.xy - b, at.z));
#ifdef SOFT_SHADOWS
    vec2 c = (a + b) * 1.35;
    vec2 d = (a - b) * 1.35;
    lit += texture(uShadowMap, vec3(at.xy + c, at.z)) + texture(uShadowMap, vec3(at.xy - c, at.z)) +
           texture(uShadowMap, vec3(at.xy + d, at.z)) + texture(uShadowMap, vec3(at.xy - d, at.z));
    lit *= 0.5;
#endif
    vec2 fromCentre = abs(at.xy - 0.5);
    float inside = saturate((0.5 - max(fromCentre.x, fromCentre.y)) * 25.0);
    return 1.0 - (1.0 - lit * 0.25) * inside * uSunDirection.w;
}
#else
float sunVisibility(vec3 position, vec3 normal) {
    return 1.0;
}
#endif

vec3 ambientLight(vec3 normal) {
    return mix(uAmbientEquator.rgb, normal.y > 0.0 ? uAmbientSky.rgb : uAmbientGround.rgb, abs(normal.y));
}

// The sky as a mirror shows it: the glossier the surface, the crisper its horizon.
vec3 reflectedSky(vec3 direction, float gloss) {
    float fall = 1.0 - saturate(direction.y);
    vec3 above = mix(uSkyZenith.rgb, uSkyHorizon.rgb, fall * fall);
    float sharpness = 0.6 + 7.0 * gloss * gloss * gloss;
    return mix(uSkyGround.rgb, above, saturate(direction.y * sharpness + 0.65));
}

float highlight(Surface surface, vec3 toLight) {
    vec3 halfway = normalize(toLight + surface.toEye);
    float roughness = 1.0 - 0.92 * surface.gloss;
    float width = roughness * roughness * roughness * roughness;
    float aligned = saturate(dot(surface.normal, halfway));
    float spread = aligned * aligned * (width - 1.0) + 1.0;
    float grazing = dot(toLight, halfway);
    return min(width / (spread * spread * max(grazing * grazing, 0.2) * (4.0 * roughness + 2.0)), 60.0);
}

vec3 lampLight(Surface surface) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < uLampCount.x; ++i) {
        vec3 toLamp = uLampPositions[i].xyz - surface.position;
        float squared = dot(toLamp, toLamp) + 1e-4;
        float reach = saturate(1.0 - squared * uLampPositions[i].w);
        float facing = saturate(dot(surface.normal, toLamp) * inversesqrt(squared) * 0.8 + 0.2);
        sum += uLampColors[i].rgb * (reach * reach * reach * facing);
    }
    return sum;
}

vec3 shade(Surface surface, float sunVisible) {
    float facingSun = dot(surface.normal, uSunDirection.xyz);
    float edge = 1.0 - saturate(dot(surface.normal, surface.toEye));
    float fresnel = edge * edge * edge * edge;

    // The curve lifts surfaces that half face the sun, which keeps shapes round and colours bright.
    float direct = saturate(facingSun);
    vec3 sun = uSunColor.rgb * (direct * (1.15 - 0.25 * direct) * sunVisible);
    vec3 diffuse = surface.albedo * (1.0 - 0.7 * surface.metal) *
                   (sun + ambientLight(surface.normal) + lampLight(surface));

    vec3 reflectance = mix(vec3(0.07 * surface.gloss), surface.albedo, surface.metal);
    vec3 mirrored = mix(reflectance, vec3(1.0), fresnel * surface.gloss * surface.gloss * 0.7);
    // Bent outwards at the rim, where a true mirror would show a thin dark line of ground.
    vec3 sky = reflectedSky(reflect(-surface.toEye, surface.normal) + surface.normal * fresnel, surface.gloss);
    // Twice the glint of real lacquer, for a toy's shine.
    vec3 glint = reflectance * (2.0 - 1.2 * surface.metal) * sun * highlight(surface, uSunDirection.xyz);
    return diffuse + mirrored * sky * (0.65 + 0.25 * sunVisible) + glint;
}
