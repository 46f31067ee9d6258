// Surface detail that needs no texture coordinates or tangents.

vec3 planeWeights(vec3 restNormal) {
    vec3 weights = restNormal * restNormal;
    weights *= weights;
    return weights / (weights.x + weights.y + weights.z + 1e-6);
}

vec4 sampleTriplanar(sampler2D image, vec3 at, vec3 weights) {
    return texture(image, at.zy) * weights.x + texture(image, at.xz) * weights.y + texture(image, at.xy) * weights.z;
}

// Blends three slopes, each given in its own plane, into one in the model's space.
vec3 blendSlopes(vec2 x, vec2 y, vec2 z, vec3 weights) {
    return vec3(0.0, x.y, x.x) * weights.x + vec3(y.x, 0.0, y.y) * weights.y + vec3(z, 0.0) * weights.z;
}

// Tilts a normal by how much the surface rises towards the next pixel across and the next pixel up.
vec3 tiltNormal(vec3 normal, vec3 position, vec2 rise) {
    vec3 across = dFdx(position);
    vec3 alongAcross = cross(dFdy(position), normal);
    vec3 alongUp = cross(normal, across);
    float area = dot(across, alongAcross);
    return normalize(normal * (abs(area) + 1e-14) - sign(area) * (rise.x * alongAcross + rise.y * alongUp));
}

// Tilts a normal by a slope that is given along u and v, however the texture is stretched.
vec3 tiltAlongUv(vec3 normal, vec3 position, vec2 uv, vec2 slope) {
    vec3 across = dFdx(position);
    vec3 alongAcross = cross(dFdy(position), normal);
    vec3 alongUp = cross(normal, across);
    vec3 u = alongAcross * dFdx(uv.x) + alongUp * dFdy(uv.x);
    vec3 v = alongAcross * dFdx(uv.y) + alongUp * dFdy(uv.y);
    vec3 tilt = u * slope.x * inversesqrt(dot(u, u) + 1e-30) + v * slope.y * inversesqrt(dot(v, v) + 1e-30);
    return normalize(normal - sign(dot(across, alongAcross)) * tilt);
}

vec2 riseOf(vec3 slope, vec3 at) {
    return vec2(dot(slope, dFdx(at)), dot(slope, dFdy(at)));
}
