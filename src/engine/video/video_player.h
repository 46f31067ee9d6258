#pragma once

#include <filesystem>
#include <memory>

#include "engine/assets/asset.h"
#include "engine/scene/component.h"

namespace zentrox {

class AudioClip;
class AudioSource;
class RawImage;
class Texture;
class TheoraDecoder;

/// Plays an Ogg Theora file into a texture, on real time.
class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    /// Stops the player, which then has to be prepared again.
    void SetFile(std::filesystem::path file);
    void SetLoop(bool loop) { _loop = loop; }
    /// Where the file's sound goes. Without one the video is silent.
    void SetAudioSource(Ref<AudioSource> source) { _audioSource = source; }

    /// Opens the file. One that cannot be read logs a warning and leaves the player unprepared.
    void Prepare();
    bool isPrepared() const { return _texture != nullptr; }

    /// Starts from the first picture, unless the player is playing already or is not prepared.
    void Play();
    void Stop();
    bool isPlaying() const { return _decoder != nullptr; }

    /// Holds the current picture. Null until the player is prepared.
    const AssetRef<Texture>& texture() const { return _texture; }

protected:
    void ListFields(FieldList& fields) override;
    void OnFrame() override;
    void OnDisable() override { Stop(); }

private:
    /// Shows the picture that is due. Answers false when the video ends before it.
    bool CatchUp();

    Ref<RawImage> _image;  ///< shows the texture, if set
    Ref<AudioSource> _audioSource;
    bool _loop = false;

    std::filesystem::path _file;
    AssetRef<Texture> _texture;
    AssetRef<AudioClip> _sound;
    std::unique_ptr<TheoraDecoder> _decoder;
    double _startTime = 0;  ///< on the audio clock
    int _decodedCount = 0;
};

}  // namespace zentrox
