#pragma once

#include <list>

#include "engine/scene/component.h"

namespace zentrox {

class MeshRenderer;

/// Fades one mesh in and out, and scales it. It starts unseen, and must stay where it is in memory.
class MeshRendererWrapper {
public:
    /// `host` runs the fades. With `multiplyRGB` the colours darken too, as light that is added must.
    MeshRendererWrapper(Ref<MeshRenderer> renderer, Ref<Component> host, bool multiplyRGB);
    ~MeshRendererWrapper() { _fade.Stop(); }
    MeshRendererWrapper(const MeshRendererWrapper&) = delete;
    MeshRendererWrapper& operator=(const MeshRendererWrapper&) = delete;

    bool isPlaying() const { return _targetAlpha > 0; }
    void Play() { FadeTo(1); }
    void Stop() { FadeTo(0); }
    void SetAlpha(float ratio) const;
    /// Against the scale that it was built with.
    void SetScale(Vector3 scale) const;

private:
    void FadeTo(float alpha);
    Routine Fade();

    Ref<MeshRenderer> _renderer;
    Ref<Component> _parentScript;
    bool _multiplyRGB;
    std::vector<Color> _colors;
    Vector3 _defaultScale;
    float _targetAlpha = 0;
    float _currentAlpha = 0;
    RoutineHandle _fade;
};

/// A group of meshes that fade together, as a jet's flame does.
class MeshEffects : public Component {
public:
    void SetActivate(bool activate);
    void SetScale(Vector3 scale) const;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;

private:
    std::vector<Ref<MeshRenderer>> _meshRederers;
    bool _multiplyRGB = true;
    std::list<MeshRendererWrapper> _meshRenderersW;
    bool iaActivated = false;
};

}  // namespace zentrox
