/*
 * Flattens each sheet from StackCanvases into one layer of vertices, indices and batches. Fill
 * visits the elements in order, AddGraphic projects and tints their meshes, and AddBatch joins
 * neighbours that draw alike. The order of the vertices is the order of drawing, so a batch may
 * merge only with the one just before it.
 */
#include "engine/ui/ui_drawing.h"

#include <numeric>

#include "engine/render/ui_layer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_stack.h"

namespace zentrox {
namespace {

/// From a rectangle's own space to the pixels of the renderer's target. Depth is dropped.
class Projection {
public:
    // The axes are transformed once, leaving two scaled additions per vertex. With the origin at
    // (100, 50) and both axes doubled, point (3, 4) lands on (106, 58).
    Projection(const Transform& transform, Rect view)
        : _origin(Flat(transform.position()) + view.min()),
          _across(Flat(transform.VectorToWorld(Vector3::right))),
          _upward(Flat(transform.VectorToWorld(Vector3::up))) {}

    Vector2 operator()(Vector2 point) const { return _origin + _across * point.x + _upward * point.y; }

private:
    static Vector2 Flat(Vector3 vector) { return {vector.x, vector.y}; }

    Vector2 _origin;
    Vector2 _across;
    Vector2 _upward;
};

// Lengthening the last batch works only because the new vertices directly follow its own. An empty
// batch is never stored.
void AddBatch(UiLayer& layer, UiBatch batch) {
    UiBatch* last = layer.batches.empty() ? nullptr : &layer.batches.back();
    if (last && last->texture == batch.texture && last->material == batch.material && last->scissor == batch.scissor &&
        last->repeatsTexture == batch.repeatsTexture) {
        last->indexCount += batch.indexCount;
    } else if (batch.indexCount > 0) {
        layer.batches.push_back(std::move(batch));
    }
}

void AddGraphic(UiLayer& layer, Graphic& graphic, const UiElement& element, Rect view) {
    const UiMesh& mesh = graphic.mesh();
    const Projection project(graphic.transform(), view);
    const Color tint = graphic.tint() * Color::white.WithAlpha(element.opacity);

    // Runs on across the parts, since `end` counts from the start of the mesh: ends of 6 and 18
    // give 6 and 12 vertices.
    size_t next = 0;
    for (const UiMesh::Part& part : mesh.parts) {
        // Must come before the part's vertices are appended, as the current vertex count is the
        // batch's first index.
        AddBatch(layer, {.firstIndex = static_cast<uint32_t>(layer.vertices.size()),
                         .indexCount = static_cast<uint32_t>(part.end - next),
                         .texture = part.texture,
                         .material = graphic.material(),
                         .scissor = RectAt(element.clip.min() + view.min(), element.clip.size()),
                         .repeatsTexture = mesh.repeatsTexture});
        for (; next < part.end; ++next) {
            const UiMesh::Vertex& vertex = mesh.vertices[next];
            layer.vertices.push_back({project(vertex.position), vertex.uv, vertex.color * tint, vertex.edge});
        }
    }
}

void Fill(UiLayer& layer, const UiSheet& sheet) {
    layer.camera = sheet.camera;
    layer.isBehindScene = sheet.isBehindScene;
    layer.vertices.clear();
    layer.batches.clear();
    for (const UiElement& element : sheet.elements) {
        if (element.opacity <= 0 || element.clip.width * element.clip.height <= 0) {
            continue;
        }
        for (const Ref<Graphic>& graphic : RunningComponents<Graphic>(element.rect->object())) {
            if (graphic->color().a > 0) {
                Guarded(*graphic, "BuildMesh", [&] { AddGraphic(layer, *graphic, element, sheet.view); });
            }
        }
    }
    layer.indices.resize(layer.vertices.size());
    // Index n names vertex n, which is why AddGraphic can use a vertex count as an index position.
    std::iota(layer.indices.begin(), layer.indices.end(), 0);
}

}  // namespace

std::vector<const UiLayer*> BuildUiLayers() {
    // Kept from picture to picture for their memory.
    [[clang::no_destroy]] static std::vector<UiLayer> layers;

    const std::vector<UiSheet> sheets = StackCanvases();
    // Resized before any address is taken, because growing the vector later would leave the
    // pointers in `filled` dangling.
    layers.resize(sheets.size());
    std::vector<const UiLayer*> filled;
    for (size_t index = 0; index < sheets.size(); ++index) {
        Fill(layers[index], sheets[index]);
        // Sheets that draw nothing are left out, so the result can be shorter than the list of
        // sheets.
        if (!layers[index].batches.empty()) {
            filled.push_back(&layers[index]);
        }
    }
    return filled;
}

}  // namespace zentrox
