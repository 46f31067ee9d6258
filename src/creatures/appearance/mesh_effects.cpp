/*
 * Fades a group of meshes by writing scaled versions of their starting colours. SetActivate sets a
 * target alpha on each wrapper, whose own routine on the host then moves towards it frame by
 * frame.
 */
#include "creatures/appearance/mesh_effects.h"

#include "engine/render/mesh_renderer.h"

namespace zentrox {

MeshRendererWrapper::MeshRendererWrapper(Ref<MeshRenderer> renderer, Ref<Component> host, bool multiplyRGB)
    : _renderer(renderer),
      _parentScript(host),
      _multiplyRGB(multiplyRGB),
      _defaultScale(renderer->transform().localScale()) {
    for (const AssetRef<Material>& material : renderer->materials()) {
        _colors.push_back(material->color());
    }
    SetAlpha(0);
}

void MeshRendererWrapper::SetAlpha(float ratio) const {
    for (size_t index = 0; index < _colors.size(); ++index) {
        const Color& full = _colors[index];
        // At ratio 0.5 an alpha of 0.8 becomes 0.4, and with _multiplyRGB the colour is scaled as
        // well.
        _renderer->materials()[index]->SetColor(_multiplyRGB ? full * ratio : full.WithAlpha(full.a * ratio));
    }
}

void MeshRendererWrapper::SetScale(Vector3 scale) const {
    _renderer->transform().SetLocalScale(Scale(scale, _defaultScale));
}

void MeshRendererWrapper::FadeTo(float alpha) {
    _targetAlpha = alpha;
    // A running fade reads the new target on its next pass. Stopped at 0.6 on the way up, it turns
    // round there and takes 0.3 seconds to reach zero.
    if (!_fade) {
        _fade = _parentScript->StartRoutine(Fade());
    }
}

Routine MeshRendererWrapper::Fade() {
    constexpr float kAlphaPerSecond = 2;
    // The exact comparison ends the loop because MoveTowards lands on its target without passing
    // it.
    while (_currentAlpha != _targetAlpha) {
        _currentAlpha = MoveTowards(_currentAlpha, _targetAlpha, kAlphaPerSecond * Time::delta());
        SetAlpha(_currentAlpha);
        co_await NextFrame{};
    }
}

REGISTER_COMPONENT(MeshEffects);

void MeshEffects::ListFields(FieldList& fields) {
    fields.Add("_meshRederers", _meshRederers);
    fields.Add("_multiplyRGB", _multiplyRGB);
}

void MeshEffects::OnCreate() {
    for (const Ref<MeshRenderer>& renderer : _meshRederers) {
        _meshRenderersW.emplace_back(renderer, this, _multiplyRGB);
    }
}

void MeshEffects::SetActivate(bool activate) {
    if (std::exchange(iaActivated, activate) == activate) {
        return;
    }
    if (activate) {
        // The host must be active before Play starts routines on it. It stays active on stopping,
        // so that the fade out can run.
        object().SetActive(true);
    }
    for (MeshRendererWrapper& mesh : _meshRenderersW) {
        activate ? mesh.Play() : mesh.Stop();
    }
}

void MeshEffects::SetScale(Vector3 scale) const {
    for (const MeshRendererWrapper& mesh : _meshRenderersW) {
        mesh.SetScale(scale);
    }
}

}  // namespace zentrox
