/*
 * Bakes model recipes to meshes and measures the geometry, skinning, shading and errors that come
 * out, then samples painted patterns directly. Errors writes the recipe and bakes the folder; Bake
 * builds on it, expects no errors and reads the finished file back. The checks therefore cover the
 * whole way from recipe to stored mesh, while the painting test works without any files.
 */
#include <numbers>

#include <gtest/gtest.h>

#include "bake/driver/baker.h"
#include "bake/model/geometry.h"
#include "bake/paint/paint.h"
#include "content_folder.h"
#include "engine/assets/mesh.h"

namespace zentrox::bake {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class Modelling : public testing::Test {
protected:
    std::vector<std::string> Errors(const std::string& recipe) {
        _folder.Write("thing.model.yaml", recipe);
        return BakeContent({.contentFolder = _folder.content(), .outputFolder = _folder.root() / "out"}).errors;
    }

    Mesh Bake(const std::string& recipe) {
        // An ASSERT cannot stand in a function that returns a value, so after a failed bake the
        // reading below is still tried.
        EXPECT_EQ(Errors(recipe), std::vector<std::string>());
        Mesh mesh;
        mesh.Read(_folder.root() / "out/thing.glb");
        return mesh;
    }

    ContentFolder _folder;
};

TEST_F(Modelling, ShapesAreClosedFaceOutwardsAndHaveTheirVolume) {
    // Expected volumes follow from the shapes: a box of size 2 with bevel 1 is a unit sphere, 4/3
    // pi. The tube is a cylinder of 2 pi plus two round ends of 4/3 pi together, so 10/3 pi. The
    // carving box covers everything above y = 0 and leaves half a sphere, 2/3 pi.
    const std::pair<std::string, float> cases[] = {
        {"box: [1, 2, 3]", 6},
        {"{box: {size: 2, bevel: 1, steps: 4}, detail: 0.3}", kPi * 4 / 3},
        {"sphere: {radius: [1, 2, 1], sides: 40}", kPi * 8 / 3},
        {"cylinder: {radius: 1, top: 0, height: 3, sides: 40}", kPi},
        {"torus: {radius: 2, thickness: 1, steps: 24}", kPi * kPi},
        {"lathe: {profile: [[0, 1], [1, 1], [1, 0], [0, 0]]}", kPi},
        {"extrude: {outline: [[0, 0], [0, 2], [1, 2], [1, 1], [2, 1], [2, 0]], depth: 2, bevel: 0.01}", 6},
        {"tube: {path: [[0, 0, 0], [0, 2, 0]], sides: 32}", kPi * 10 / 3},
        {"{let: {o: [[0, 0], [1, 0], [0, 2]]}, loft: {sections: [{z: 3, outline: $o}, {z: 0, outline: $o}]}}", 3},
        {"shell: {outline: [[0, 1], [0.7, 0.7], [1, 0], [0.7, -0.7], [0, -1]], top: 2, bottom: 1}", kPi * 2},
        {"blend: {of: [{sphere: 1}, {box: 4, position: [0, 2, 0], carve: true}], melt: 0}", kPi * 2 / 3},
        {"{box: 1, position: [2, 0, 1], mirror: x, repeat: {count: 3, position: [0, 2, 0]}}", 6},
        {"{box: [1, 8, 1], detail: 0.5, bend: 90, twist: 45, scale: [-1, 1, 1]}", 8},
        {"{sphere: {radius: 1, sides: 40}, layers: {raise: 1}}", kPi * 32 / 3},
    };
    for (const auto& [recipe, expected] : cases) {
        SCOPED_TRACE(recipe);
        const Mesh mesh = Bake(recipe);
        float volume = 0;
        glm::vec3 openness(0.0f);
        for (size_t index = 0; index < mesh.indices.size(); index += 3) {
            const auto corner = [&](int which) { return mesh.positions[mesh.indices[index + which]]; };
            const glm::vec3 area = glm::cross(corner(1) - corner(0), corner(2) - corner(0));
            // Each triangle spans a signed tetrahedron with the origin; over a closed surface
            // these add up to the volume, which comes out negative if the faces point inwards.
            volume += glm::dot(corner(0), area) / 6;
            // The area vectors of a closed surface cancel out, so a missing triangle leaves a
            // remainder here.
            openness += area;
            ASSERT_GT(glm::dot(area, mesh.normals[mesh.indices[index]]), 0);
        }
        // Flat facets miss a little of a round shape, hence the 4 percent of room.
        EXPECT_NEAR(volume, expected, expected * 0.04f);
        EXPECT_LT(glm::length(openness), 1e-3f);
    }
}

TEST_F(Modelling, PartsFollowTheirBonesAndMaterials) {
    const Mesh mesh = Bake(R"(
materials: [shell, metal]
bones: {Hip: {rotation: [0, 90, 0], children: {Knee: {position: [0, 0, 4]}}}}
parts:
  - {box: 1, bone: Knee, material: metal}
  - {tube: {path: [[0, 9, 0], [8, 9, 0]], steps: 8}, skin: {bones: [Hip, Knee], blend: 2}}
)");
    ASSERT_EQ(mesh.subMeshes.size(), 2u);
    // A plain box has 12 triangles, so 36 indices: the metal part holds the box alone.
    EXPECT_EQ(mesh.subMeshes[1].indexCount, 36u);

    const uint32_t corner = mesh.indices[mesh.subMeshes[1].firstIndex];
    const Mesh::Bone& bone = mesh.bones[mesh.boneIndices[corner].x];
    EXPECT_EQ(bone.name, "Knee");
    // Hip's quarter turn about y carries Knee from z = 4 to x = 4, and the box reaches half a unit
    // to either side.
    EXPECT_NEAR(mesh.positions[corner].x, 4, 0.51f);
    // The inverse bind takes the corner back into Knee's space, where a unit cube's corners lie
    // sqrt(0.75), about 0.866, from the centre.
    EXPECT_NEAR(glm::length(glm::vec3(bone.inverseBind * glm::vec4(mesh.positions[corner], 1))), 0.866f, 1e-3f);

    for (uint32_t index = 0; index < mesh.subMeshes[0].indexCount; ++index) {
        const uint32_t vertex = mesh.indices[index];
        // The blend reaches 2 units to each side of Knee at x = 4, so the second weight rises from
        // 0 at x = 2 to 1 at x = 6; at x = 3 it is about 0.156.
        EXPECT_NEAR(mesh.boneWeights[vertex].y, glm::smoothstep(2.0f, 6.0f, mesh.positions[vertex].x), 1e-3f);
    }
}

TEST_F(Modelling, OcclusionDarkensOnlyWhatIsCovered) {
    const Mesh mesh = Bake("parts: [{plane: {size: 20, steps: 2}}, {box: [4, 1, 4], position: [0, 1, 0]}]");
    for (size_t index = 0; index < mesh.positions.size(); ++index) {
        // The box spans y 0.5 to 1.5, so height 0 picks out the plane's vertices. With two steps
        // they lie at -10, 0 and 10 along each side, and just the middle one is under the box.
        if (mesh.positions[index].y == 0) {
            EXPECT_NEAR(mesh.colors[index].r, mesh.positions[index] == glm::vec3(0.0f) ? 0.4f : 1.0f, 0.1f);
        }
    }
}

TEST_F(Modelling, ErrorsNameTheKey) {
    const std::pair<std::string, std::string> cases[] = {
        {"parts: [{box: 1}, {box: {size: 1, bevle: 1}}]", "parts[1].box.bevle: unknown key"},
        {"{box: 1, bone: Tail}", "bone: there is no bone 'Tail'"},
        {"{box: 1, maxTriangles: 10}", "the model has 12 triangles"},
    };
    for (const auto& [recipe, expected] : cases) {
        // When a faulty recipe bakes without errors, at(0) throws and the test fails, where an
        // index would read past the end.
        EXPECT_PRED_FORMAT2(testing::IsSubstring, expected, Errors(recipe).at(0));
    }
}

TEST(Painting, PatternsRepeatAtATilesEdges) {
    for (const char* layer :
         {R"("noise": [3, 5])", R"("cells": {"scale": 4, "vary": 1})",
          R"("spots": 5, "warp": {"scale": 2, "amount": 0.1})", R"("bricks": {"count": [3, 4], "vary": 1})"}) {
        const Value recipe = Value::parse(std::string(R"({"layers": {"color": 0, )") + layer + "}}");
        const Paint paint{Recipe(recipe), Canvas::Tile};
        const auto at = [&](glm::vec2 uv) { return paint.At({glm::vec3(uv, 0), {0, 0, 1}, uv}).color.r; };
        // Adds up differences between points of the tile, since a layer that painted one flat
        // colour would pass the edge checks too.
        float change = 0;
        for (float along = 0.013f; along < 1; along += 0.05f) {
            // Points exactly one tile apart must match, first across u and then across v.
            EXPECT_NEAR(at({0.01f, along}), at({1.01f, along}), 1e-3f) << layer;
            EXPECT_NEAR(at({along, 0.1f}), at({along, 1.1f}), 1e-3f) << layer;
            change += std::abs(at({along, 0.1f}) - at({0.01f, along}));
        }
        EXPECT_GT(change, 0.1f) << layer;
    }
}

}  // namespace
}  // namespace zentrox::bake
