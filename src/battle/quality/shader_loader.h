#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class ActivatorCount;
class Renderer;

/// Draws each warm-up material for a frame behind the start-up logo, so that no shader is first compiled in a battle.
class ShaderLoader : public SingletonBehaviour<ShaderLoader> {
public:
    /// Also when there was no list of materials.
    bool isReady() const { return _isReady; }

protected:
    void ListFields(FieldList& fields) override;
    Routine OnStartRoutine() override;

private:
    Ref<Renderer> _shaderLoader;
    Ref<ActivatorCount> activatorCount;  ///< of the camera that sees it

    bool _isReady = false;
};

/// Caps the detail of its renderer's shader from the second frame on, and so that of every material that shares it.
class SetMaximumLOD : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnFrame() override;

private:
    Ref<Renderer> _renderer;
    int _maximumLOD = 50;

    bool _first = true;
};

}  // namespace zentrox
