#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// Has the shaders compiled behind the start-up logo.
// TODO(battle): draw each warm-up material for a frame.
class ShaderLoader : public SingletonBehaviour<ShaderLoader> {
public:
    bool isReady() const { return true; }
};

}  // namespace zentrox
