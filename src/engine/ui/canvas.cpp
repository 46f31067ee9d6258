/*
 * Fits each outermost canvas to its view and settles layouts in one pass. RequestLayout only
 * raises a flag on the outermost canvas; LayOutAll later refits the active roots and settles those
 * that are flagged. Camera, reference size and height match are read from the root, so a nested
 * canvas shares its root's view and scale.
 */
#include "engine/ui/canvas.h"

#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/layout.h"

namespace zentrox {
namespace {

// In order of creation, which Roots passes on. Entries that have become null stay until Roots
// sweeps them out.
[[clang::no_destroy]] std::vector<Ref<Canvas>> canvases;

/// Null outside every canvas.
Canvas* OutermostCanvas(const SceneObject& object) {
    Canvas* outermost = nullptr;
    for (const SceneObject* above = &object; above; above = above->parent()) {
        if (const Ref<Canvas> canvas = above->GetComponent<Canvas>()) {
            outermost = canvas.get();
        }
    }
    return outermost;
}

}  // namespace

REGISTER_COMPONENT(Canvas);

void Canvas::ListFields(FieldList& fields) {
    fields.Add("camera", _camera);
    fields.Add("isBehindScene", _isBehindScene);
    fields.Add("referenceSize", _referenceSize);
    fields.Add("matchHeight", _matchHeight);
    fields.Add("sortingOrder", _sortingOrder);
}

void Canvas::OnCreate() {
    canvases.emplace_back(this);
    UiRect::Of(object());
    FitToView();
}

// The walk starts at this canvas's own object, so it finds at least this one and the result is not
// null.
const Canvas& Canvas::root() const { return *OutermostCanvas(object()); }

std::vector<Ref<Canvas>> Canvas::Roots() {
    std::erase(canvases, nullptr);
    std::vector<Ref<Canvas>> roots;
    for (const Ref<Canvas>& canvas : canvases) {
        if (canvas->object().activeInHierarchy() && canvas == &canvas->root()) {
            roots.push_back(canvas);
        }
    }
    return roots;
}

Rect Canvas::view() const { return camera() ? camera()->pixelRect() : RectAt({}, Screen::size()); }

// Compares the two aspect ratios by cross-multiplying. With a 1920x1080 reference, a 2560x1080
// view is wider and gives 1: the factor is 1080/1080 = 1 and 2560 units fit across.
float Canvas::matchHeight() const {
    const Vector2 reference = root()._referenceSize;
    const bool isWider = view().width * reference.y >= view().height * reference.x;
    return root()._matchHeight.value_or(isWider ? 1 : 0);
}

// Blends the width and height ratios as powers, so a match of 0.5 gives their geometric mean. A
// view of no size counts as one pixel, which keeps the factor above zero for FitToView to divide
// by.
float Canvas::scaleFactor() const {
    const Vector2 reference = root()._referenceSize;
    const float match = matchHeight();
    return std::pow(std::max(view().width, 1.0f) / reference.x, 1 - match) *
           std::pow(std::max(view().height, 1.0f) / reference.y, match);
}

void Canvas::SetReferenceSize(Vector2 size) {
    _referenceSize = size;
    FitToView();
}

void Canvas::SetMatchHeight(float match) {
    _matchHeight = match;
    FitToView();
}

void Canvas::SetCamera(Ref<Camera> camera) {
    _camera = camera;
    FitToView();
}

void Canvas::FitToView() {
    if (&root() != this) {
        return;
    }
    const float factor = scaleFactor();
    const Vector2 pixels = view().size();
    UiRect::Of(object()).SetViewSize(pixels / factor);

    // Parent scales multiply into the world scale, so they are divided out: a factor of 0.5 under
    // a parent scaled by 2 needs a local scale of 0.25.
    const Vector3 inherited = object().parent() ? object().parent()->transform().worldScale() : Vector3::one;
    const Vector3 scale{factor / inherited.x, factor / inherited.y, factor / inherited.z};
    const Vector3 center{pixels.x / 2, pixels.y / 2, 0};
    // Writing the transform marks everything below it as moved, so a canvas that already fits is
    // left alone.
    if (transform().localScale() != scale || transform().position() != center) {
        transform().SetLocalScale(scale);
        transform().SetPose(center, Quaternion{});
    }
}

void Canvas::RequestLayout(const SceneObject& changed) {
    if (Canvas* canvas = OutermostCanvas(changed)) {
        canvas->_needsLayout = true;
    }
}

void Canvas::LayOutAll() {
    for (const Ref<Canvas>& canvas : Roots()) {
        canvas->FitToView();
        if (canvas->_needsLayout) {
            Guarded(*canvas, "layout", [&canvas] { Layout::Settle(canvas->object()); });
            // Cleared only after settling, so requests for this canvas that the layout itself
            // makes do not cause another pass.
            canvas->_needsLayout = false;
            ++_layoutCount;
        }
    }
}

}  // namespace zentrox
