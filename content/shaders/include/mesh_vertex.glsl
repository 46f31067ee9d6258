// The vertex inputs of meshes, particles, lines and trails, and how they are placed in the world.

layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;  // linear
layout(location = 4) in vec4 aBones;
layout(location = 5) in vec4 aWeights;

// Four vectors for each bone or instance: three rows of its matrix, and a tint.
layout(std140) uniform Poses {
    vec4 uPoses[1024];
};

struct Placed {
    vec3 position;
    vec3 normal;
    vec3 restPosition;  // in the unposed model at world scale, so patterns stick to whatever moves
    vec4 tint;
};

mat3x4 poseAt(int index) {
    return mat3x4(uPoses[index * 4], uPoses[index * 4 + 1], uPoses[index * 4 + 2]);
}

Placed placeVertex() {
#ifdef SKINNED
    ivec4 bones = ivec4(aBones);
    mat3x4 pose = poseAt(bones.x) * aWeights.x + poseAt(bones.y) * aWeights.y + poseAt(bones.z) * aWeights.z +
                  poseAt(bones.w) * aWeights.w;
    vec4 tint = uPoses[3];
#else
    mat3x4 pose = poseAt(gl_InstanceID);
    vec4 tint = uPoses[gl_InstanceID * 4 + 3];
#endif
    vec3 scaleSquared = pose[0].xyz * pose[0].xyz + pose[1].xyz * pose[1].xyz + pose[2].xyz * pose[2].xyz;

    Placed placed;
    placed.position = vec4(aPosition, 1.0) * pose;
    placed.normal = normalize(vec4(aNormal / max(scaleSquared, 1e-8), 0.0) * pose);
#ifdef SKINNED
    placed.restPosition = aPosition;
#else
    placed.restPosition = aPosition * sqrt(scaleSquared);
#endif
    placed.tint = aColor * tint;
    return placed;
}
