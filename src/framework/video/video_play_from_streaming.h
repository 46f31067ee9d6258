#pragma once

#include <string>

#include "engine/scene/component.h"

namespace zentrox {

class VideoPlayer;

/// Loops a video that lies outside the bundles, in the data's "streaming" folder, with its sound.
class VideoPlayFromStreaming : public Component {
public:
    void PlayStreamingClip(const std::string& path, bool looping);
    /// Prepares the player and starts it. For a file that cannot be read it never ends.
    Routine PlayVideo();
    bool isPlaying() const;

protected:
    void ListFields(FieldList& fields) override;
    Routine OnStartRoutine() override;

private:
    std::string filePath;
    Ref<VideoPlayer> videoPlayer;  ///< the object's own, unless content names another
};

}  // namespace zentrox
