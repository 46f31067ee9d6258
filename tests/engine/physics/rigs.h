/*
 * Builds physics objects in layers: a block is an object with a box, a crate is a block with a
 * body, and links are capsules with bodies that can be pinned into chains. Poses are in world
 * space even when a parent is passed. Only scenery and the floors are put on the stage layer; the
 * other helpers leave the layer alone.
 */
#pragma once

#include "engine/assets/mesh.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_colliders.h"

/// Small things to build physics scenes from.
namespace zentrox::rigs {

inline constexpr int kStageLayer = 8;

inline Ref<SceneObject> MakeObject(Vector3 position, Quaternion rotation = {}, Ref<Transform> parent = nullptr) {
    const Ref<SceneObject> object = SceneObject::Create("Thing", parent);
    object->transform().SetPose(position, rotation);
    return object;
}

inline Ref<BoxCollider> MakeBlock(Vector3 position, Vector3 size, Ref<Transform> parent = nullptr) {
    const Ref<BoxCollider> box = MakeObject(position, {}, parent)->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
}

inline Ref<BoxCollider> MakeScenery(Vector3 position, Vector3 size) {
    const Ref<BoxCollider> box = MakeBlock(position, size);
    box->object().SetLayer(kStageLayer);
    return box;
}

/// Its top is at height 0.
inline Ref<BoxCollider> MakeFloor(float width = 200) { return MakeScenery({0, -1, 0}, {width, 2, width}); }

/// A flat square of triangles at height 0.
inline Ref<MeshCollider> MakeMeshFloor(int cells, float cellSize) {
    const auto mesh = std::make_shared<Mesh>();
    // There is one more vertex than cells along each side: 2 cells of size 1 give 3 by 3 vertices
    // at -1, 0 and 1. Dividing by 2.0f keeps an odd count centred too.
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            mesh->positions.push_back({(x - cells / 2.0f) * cellSize, 0, (z - cells / 2.0f) * cellSize});
            // The last row and column only close the cells before them, so they start no
            // triangles.
            if (x < cells && z < cells) {
                // With 2 cells, x = 1 and z = 1 give near 4 and far 7, hence the triangles 4, 7, 8
                // and 4, 8, 5, wound alike.
                const uint32_t near = z * (cells + 1) + x;
                const uint32_t far = near + cells + 1;
                mesh->indices.insert(mesh->indices.end(), {near, far, far + 1, near, far + 1, near + 1});
            }
        }
    }
    const Ref<MeshCollider> floor = MakeObject({})->AddComponent<MeshCollider>();
    floor->object().SetLayer(kStageLayer);
    floor->SetMesh(mesh);
    return floor;
}

inline Ref<RigidBody> MakeCrate(Vector3 position, Vector3 size = Vector3::one, Ref<Transform> parent = nullptr) {
    return MakeBlock(position, size, parent)->object().AddComponent<RigidBody>();
}

inline Ref<RigidBody> MakeBall(Vector3 position) {
    return MakeObject(position)->AddComponent<SphereCollider>()->object().AddComponent<RigidBody>();
}

/// A capsule that runs along z from its origin.
inline Ref<RigidBody> MakeLink(Vector3 position, Quaternion rotation, float length, float mass,
                               Ref<Transform> parent = nullptr) {
    constexpr float kRadius = 0.15f;
    const Ref<SceneObject> object = MakeObject(position, rotation, parent);
    const Ref<CapsuleCollider> capsule = object->AddComponent<CapsuleCollider>();
    capsule->SetAxis(CapsuleAxis::Z);
    capsule->SetCenter({0, 0, length / 2});
    capsule->SetRadius(kRadius);
    // The height includes both round caps. A length of 0.8 gives 1.1, with the caps centred at z =
    // 0 and z = 0.8, where a chain pins its neighbours.
    capsule->SetHeight(length + 2 * kRadius);

    const Ref<RigidBody> body = object->AddComponent<RigidBody>();
    body->SetMass(mass);
    return body;
}

/// A ball joint at the body's origin.
inline Ref<Joint> Pin(Ref<RigidBody> body, Ref<RigidBody> to, JointDrive drive = {}) {
    // The joint sits on `body` with its anchor untouched, so a caller that pins elsewhere sets the
    // anchor afterwards.
    const Ref<Joint> joint = body->object().AddComponent<SixAxisJoint>();
    joint->SetConnectedBody(to);
    joint->Edit().SetLinearMotion(AxisMotion::Locked);
    joint->Edit().angularXDrive = joint->Edit().angularYZDrive = drive;
    return joint;
}

}  // namespace zentrox::rigs
