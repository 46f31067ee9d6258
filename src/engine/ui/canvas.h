#pragma once

#include <optional>

#include "engine/scene/component.h"

namespace zentrox {

class Camera;

/// The top of a tree of UI rectangles. It covers the screen, or its camera's viewport, and sets its own transform so
/// that world space below it is that view's pixels. Disabling it hides the tree and stops its pointer input.
///
/// A canvas inside another only hides its part of the tree or, given a sorting order, draws it out of turn.
class Canvas : public Component {
public:
    static constexpr int kPriority = -2000;

    /// The view's size that shows canvas units one to one.
    Vector2 referenceSize() const { return _referenceSize; }
    void SetReferenceSize(Vector2 size);
    /// 0 keeps the reference width and 1 the reference height. Unless set, it is whichever shows the whole reference.
    float matchHeight() const;
    void SetMatchHeight(float match);
    /// Pixels per canvas unit.
    float scaleFactor() const;

    /// Empty for a canvas that is drawn over all cameras.
    Ref<Camera> camera() const { return root()._camera; }
    void SetCamera(Ref<Camera> camera);
    /// Drawn between its camera's background colour and what the camera sees.
    bool isBehindScene() const { return _isBehindScene; }
    /// In pixels of the screen, or of the camera's target texture.
    Rect view() const;

    /// Higher orders are drawn in front, among the canvases of one camera or of the screen.
    int sortingOrder() const { return _sortingOrder.value_or(0); }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool hasSortingOrder() const { return _sortingOrder.has_value(); }

    /// The outermost canvas above this one, or this one.
    const Canvas& root() const;
    /// The root canvases on active objects, oldest first.
    static std::vector<Ref<Canvas>> Roots();

    /// Follows the views' sizes and lays out the canvases that have changed. The engine calls this around the late
    /// hooks.
    static void LayOutAll();
    static void RequestLayout(const SceneObject& changed);
    /// How often any canvas has been laid out.
    static int layoutCount() { return _layoutCount; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnEnable() override { FitToView(); }

private:
    void FitToView();

    static inline int _layoutCount = 0;

    Ref<Camera> _camera;
    bool _isBehindScene = false;
    Vector2 _referenceSize{1920, 1080};
    std::optional<float> _matchHeight;
    std::optional<int> _sortingOrder;
    bool _needsLayout = true;
};

}  // namespace zentrox
