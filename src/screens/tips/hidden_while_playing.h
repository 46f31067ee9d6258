#pragma once

#include "engine/scene/component.h"

namespace zentrox {

/// Marks an object that only a showing of the game uses, such as a demonstration loop or a sign for a stand at a fair:
/// a scene that the game plays hides it as it starts.
class DisableOnPlaying : public Component {
protected:
    void OnStart() override;
};

/// An exhibition's object, hidden as the scene starts.
class UiExhibition : public DisableOnPlaying {};

/// A demonstration's object, hidden as the scene starts.
class UIDemo : public DisableOnPlaying {};

}  // namespace zentrox
