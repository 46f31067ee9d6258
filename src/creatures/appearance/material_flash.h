#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class Renderer;

/// Makes renderers glow by as much as a gadget asks for.
class MaterialFlash : public Component {
public:
    const std::vector<Ref<Renderer>>& renderers() const { return _renderers; }
    void SetEmissionColor(Color color) { _emissionColor = color; }

    float flashRatio = 0;

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnFrame() override;

private:
    std::vector<Ref<Renderer>> _renderers;
    Color _emissionColor = Color::white;
    Color _prevColor = Color::clear;
};

}  // namespace zentrox
