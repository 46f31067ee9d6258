/*
 * Points a video player at a file under the "streaming" folder, waits until the player is
 * prepared, and then starts it with sound from the audio source on the player's own object.
 */
#include "framework/video/video_play_from_streaming.h"

#include "engine/audio/audio_source.h"
#include "engine/video/video_player.h"

namespace zentrox {

REGISTER_COMPONENT(VideoPlayFromStreaming);

void VideoPlayFromStreaming::ListFields(FieldList& fields) {
    fields.Add("filePath", filePath);
    fields.Add("videoPlayer", videoPlayer);
}

Routine VideoPlayFromStreaming::OnStartRoutine() {
    if (!videoPlayer) {
        videoPlayer = GetComponent<VideoPlayer>();
    }
    PlayStreamingClip(filePath, true);
    co_await PlayVideo();
}

void VideoPlayFromStreaming::PlayStreamingClip(const std::string& path, bool looping) {
    videoPlayer->SetFile(Assets::folder() / "streaming" / path);
    videoPlayer->SetLoop(looping);
    StartRoutine(PlayVideo());
}

Routine VideoPlayFromStreaming::PlayVideo() {
    videoPlayer->SetAudioSource(videoPlayer->GetComponent<AudioSource>());
    videoPlayer->Prepare();
    // Checks once a frame, so the game keeps running while the file is prepared.
    while (!videoPlayer->isPrepared()) {
        co_await NextFrame{};
    }
    videoPlayer->Play();
}

// Also false while no player has been set or found.
bool VideoPlayFromStreaming::isPlaying() const { return videoPlayer && videoPlayer->isPlaying(); }

}  // namespace zentrox
