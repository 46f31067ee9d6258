#pragma once

#include "engine/scene/component.h"

namespace zentrox {

/// The ears. Of several, the one enabled last hears; with none, every source sounds flat.
class AudioListener : public Component {
public:
    static constexpr int kPriority = -1000;

    static Ref<AudioListener> current();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace zentrox
