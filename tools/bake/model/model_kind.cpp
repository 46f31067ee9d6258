/*
 * Turns a model recipe into a .glb file, preceded by whatever files its atlas yields. ModelBuilder
 * walks the recipe as a tree: BuildPart makes a shape or a group, a group calls BuildPart again
 * for its parts, and each level deforms, places and multiplies what came back before handing it
 * up. The materials, skeleton and atlas are shared by the whole walk, and shapes add charts to the
 * atlas as they are built. Once the tree is one mesh, Build checks it, shades it, finishes the
 * atlas, fills in missing uvs and encodes it.
 */
#include <optional>

#include <fmt/format.h>
#include <glm/gtc/color_space.hpp>

#include "bake/model/atlas.h"
#include "bake/model/glb.h"
#include "bake/model/modifiers.h"
#include "bake/model/occlusion.h"
#include "bake/model/shapes/shapes.h"

namespace zentrox::bake {
namespace {

struct Shape {
    std::string_view name;
    Geometry (*make)(const Recipe&);
    float crease;  ///< degrees
    bool unrolls;  ///< whether it can have a chart in the atlas
};

// The first entry whose name is a key of the part decides the shape, so a part with both `box` and
// `sphere` becomes a box. The crease here is a default that the part's own `crease` replaces.
constexpr Shape kShapes[] = {
    {"box", MakeBox, 50, false},      {"extrude", MakeExtrusion, 28, false}, {"plane", MakePlane, 80, true},
    {"sphere", MakeSphere, 80, true}, {"cylinder", MakeCylinder, 50, true},  {"lathe", MakeLathe, 50, true},
    {"torus", MakeTorus, 80, true},   {"tube", MakeTube, 65, true},          {"loft", MakeLoft, 50, true},
    {"shell", MakeShell, 80, true},   {"blend", MakeBlend, 180, false},
};

/// Gives triangles that have no uvs the two coordinates that they face least, so a tiling texture keeps its scale.
void ProjectUvs(Geometry& geometry, float scale) {
    std::vector<Vertex> projected;
    // One slot for each axis, since a vertex shared by triangles that face different axes needs a
    // uv for each and has to be split. A vertex with uvs of its own uses slot 0 alone and stays
    // whole. Vertices that no triangle uses are dropped.
    std::vector<std::array<int, 3>> copiesOf(geometry.vertices.size(), {kUnset, kUnset, kUnset});
    for (Triangle& triangle : geometry.triangles) {
        const glm::vec3 facing = glm::abs(geometry.AreaVector(triangle));
        // Ties go to y first and then to z. An area vector of (1, -2, 0) picks axis 1, so the uv
        // comes from x and z.
        const int facedAxis = facing.y >= std::max(facing.x, facing.z) ? 1 : facing.x > facing.z ? 0 : 2;
        for (uint32_t& corner : triangle.corners) {
            Vertex vertex = geometry.vertices[corner];
            int& copy = copiesOf[corner][vertex.hasUv ? 0 : facedAxis];
            if (copy == kUnset) {
                const glm::vec3 at = vertex.position * scale;
                const glm::vec2 views[] = {{at.z, -at.y}, {at.x, -at.z}, {at.x, -at.y}};
                vertex.uv = vertex.hasUv ? vertex.uv : views[facedAxis];
                copy = static_cast<int>(projected.size());
                projected.push_back(vertex);
            }
            corner = copy;
        }
    }
    geometry.vertices = std::move(projected);
}

void PaintVertices(Geometry& geometry, const Paint& paint) {
    for (Vertex& vertex : geometry.vertices) {
        vertex.color = paint.At(vertex.sample(), vertex.color).color;
    }
}

class ModelBuilder {
public:
    explicit ModelBuilder(const Recipe& recipe) : _recipe(recipe), _skeleton(recipe["bones"]) {
        for (const Recipe& material : recipe["materials"].Items()) {
            _materials.push_back(material.Text());
        }
        // Build sends triangles without a material to index 0, so the list must have at least one
        // entry.
        if (_materials.empty()) {
            _materials.push_back("main");
        }
        if (recipe["atlas"]) {
            const int size = recipe["atlas"].Int();
            if (size < 64 || size > 4096) {
                recipe["atlas"].Fail("expected 64 to 4096 pixels");
            }
            _atlas.emplace(size);
        }
    }

    std::vector<Output> Build() {
        Geometry model = BuildPart(_recipe);
        const size_t budget = _recipe["maxTriangles"].Int(INT_MAX);
        if (model.triangles.empty() || model.triangles.size() > budget) {
            _recipe.Fail(fmt::format("the model has {} triangles; expected 1 to {}", model.triangles.size(), budget));
        }
        for (Triangle& triangle : model.triangles) {
            triangle.material = std::max(triangle.material, 0);
        }
        for (Vertex& vertex : model.vertices) {
            // One dot product tests all six numbers, as an infinity or NaN in any of them carries
            // through to the sum.
            if (!std::isfinite(glm::dot(vertex.position, vertex.normal))) {
                _recipe.Fail("a shape has collapsed: look for a size of zero");
            }
            // Has to come before BakeOcclusion, which scales the colours as linear light.
            vertex.color = glm::convertSRGBToLinear(vertex.color);
            // A vertex that no bone claimed gets a weight of 1 in its first slot, so none goes out
            // with four zeros.
            vertex.weights.x += vertex.weights == glm::vec4(0.0f) ? 1 : 0;
        }

        BakeOcclusion(model, _recipe["occlusion"]);
        std::vector<Output> outputs = _atlas ? _atlas->Finish(model) : std::vector<Output>();
        // This renumbers and splits vertices, so it stays behind the atlas, which works on them as
        // the parts left them.
        ProjectUvs(model, _recipe["uvScale"].Float(1));
        outputs.push_back({".glb", EncodeGlb(model, _materials, _skeleton)});
        return outputs;
    }

private:
    Geometry BuildPart(const Recipe& part) {
        const auto shape = std::ranges::find_if(kShapes, [&](const Shape& each) { return bool(part[each.name]); });
        Geometry geometry = shape == std::end(kShapes) ? BuildGroup(part) : BuildShape(part, *shape);

        // Growths are gathered apart from the part, so each `scatter` sees the bare surface and
        // none sprouts from another's growths.
        Geometry growths;
        for (const Recipe& scatter : part["scatter"].Items()) {
            growths.Append(Scatter(geometry, BuildPart(scatter["part"]), scatter));
        }
        geometry.Append(growths);

        // The order matters. Growths are already in place, so they bend with their host. Deforming
        // works in the part's own space, while copies and mirror images are made after the
        // placement, in the parent's space. Bones come last, so the copies are bound too.
        Deform(geometry, part);
        AssignMaterial(geometry, part["material"]);
        geometry.Transform(ReadPlacement(part));
        Multiply(geometry, part);
        if (part["bone"]) {
            _skeleton.Attach(geometry, part["bone"]);
        } else if (part["skin"]) {
            _skeleton.Skin(geometry, part["skin"]["bones"], part["skin"]["blend"].Float(0.2f));
        }
        return geometry;
    }

    Geometry BuildGroup(const Recipe& group) {
        if (!group["parts"].isList()) {
            group.Fail("expected a shape, such as 'box', or a list of 'parts'");
        }
        Geometry geometry;
        for (const Recipe& part : group["parts"].Items()) {
            geometry.Append(BuildPart(part));
        }
        // Runs after the parts have painted themselves, and hands their colours to the group's
        // paint as what lies beneath.
        PaintVertices(geometry, Paint(group, Canvas::Surface));
        return geometry;
    }

    Geometry BuildShape(const Recipe& part, const Shape& shape) {
        Geometry geometry = shape.make(part[shape.name]);
        if (part["detail"]) {
            geometry.Subdivide(part["detail"].Float());
        }
        const float crease = part["crease"].Float(shape.crease);
        geometry.ComputeNormals(crease);

        const Paint paint(part, Canvas::Surface);
        const float atlasWeight = part["atlasWeight"].Float(1);
        // Without a chart, the paint goes straight onto the vertices, as finely as the mesh
        // allows.
        if (_atlas && shape.unrolls && part["layers"] && atlasWeight > 0) {
            const std::string identity = fmt::format("{} {} {} {}", shape.name, part[shape.name].Dump(),
                                                     part["color"].Dump(), part["layers"].Dump());
            const int chart = _atlas->Add(identity, geometry, paint, atlasWeight);
            std::ranges::for_each(geometry.vertices, [chart](Vertex& vertex) { vertex.chart = chart; });
        } else {
            PaintVertices(geometry, paint);
        }
        // Raise moves vertices but keeps their old normals, so these are computed again with the
        // same crease.
        if (paint.hasRise()) {
            Raise(geometry, paint);
            geometry.ComputeNormals(crease);
        }

        if (part["wrap"]) {
            const glm::vec2 repeats = part["wrap"].Vec2();
            // Setting hasUv keeps ProjectUvs from replacing these. A shapeUv of 0.5 with 4 repeats
            // becomes 2.
            for (Vertex& vertex : geometry.vertices) {
                vertex.uv = vertex.shapeUv * repeats;
                vertex.hasUv = true;
            }
        }
        ChooseSides(geometry, part["faces"]);
        return geometry;
    }

    static void ChooseSides(Geometry& geometry, const Recipe& faces) {
        // Choice gives a position in its list, so the enum and the list must keep the same order.
        enum { kOutside, kInside, kBoth };
        const int choice = faces.Choice({"outside", "inside", "both"});
        if (choice == kOutside) {
            return;
        }
        const Geometry outside = choice == kBoth ? geometry : Geometry();
        geometry.TurnInsideOut();
        geometry.Append(outside);
    }

    void AssignMaterial(Geometry& geometry, const Recipe& name) const {
        if (!name) {
            return;
        }
        const auto found = std::ranges::find(_materials, name.Text());
        if (found == _materials.end()) {
            name.Fail(fmt::format("'{}' is not in the model's list of 'materials'", name.Text()));
        }
        for (Triangle& triangle : geometry.triangles) {
            // Inner parts are assigned before the parts around them, and only unset triangles are
            // filled, so the innermost name wins.
            if (triangle.material == kUnset) {
                triangle.material = static_cast<int>(found - _materials.begin());
            }
        }
    }

    Recipe _recipe;
    Skeleton _skeleton;
    std::vector<std::string> _materials;
    std::optional<Atlas> _atlas;
};

std::vector<Output> BakeModel(const Job& job) { return ModelBuilder(job.recipe).Build(); }

const bool registered = RegisterKind({.suffix = ".model.yaml", .bake = BakeModel, .code = {"model", "paint"}});

}  // namespace
}  // namespace zentrox::bake
