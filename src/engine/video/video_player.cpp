/*
 * Keeps a video in step with the audio clock. Play opens a fresh decoder and notes the time, and
 * each frame CatchUp decodes up to the picture now due. Holding a decoder is what counts as
 * playing, and holding a texture as prepared.
 */
#include "engine/video/video_player.h"

#include "engine/audio/audio_source.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/video/theora_decoder.h"

namespace zentrox {

REGISTER_COMPONENT(VideoPlayer);

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::ListFields(FieldList& fields) {
    fields.Add("image", _image);
    fields.Add("audioSource", _audioSource);
    fields.Add("loop", _loop);
}

void VideoPlayer::SetFile(std::filesystem::path file) {
    Stop();
    _file = std::move(file);
    _texture.reset();
}

void VideoPlayer::Prepare() {
    if (isPrepared()) {
        return;
    }
    // Serves only to check the file and learn its size; Play opens its own at the first picture.
    const std::unique_ptr<TheoraDecoder> decoder = TheoraDecoder::Open(_file);
    if (!decoder) {
        Log::Warning("The video {0} cannot be read", _file.string());
        return;
    }
    _texture = std::make_shared<Texture>(decoder->width(), decoder->height());
    _sound = AudioClip::FromFile(_file);
}

void VideoPlayer::Play() {
    if (isPlaying() || !isPrepared()) {
        return;
    }
    _decoder = TheoraDecoder::Open(_file);
    _startTime = Audio::clock();
    _decodedCount = 0;
    if (!_decoder || !CatchUp()) {
        Stop();
        return;
    }

    if (_image) {
        _image->SetTexture(_texture);
    }
    if (_audioSource) {
        _audioSource->SetClip(_sound);
        _audioSource->Play();
    }
}

void VideoPlayer::Stop() {
    // Asked before the decoder is dropped, as the answer depends on it.
    if (isPlaying() && _audioSource) {
        _audioSource->Stop();
    }
    _decoder.reset();
}

void VideoPlayer::OnFrame() {
    if (isPlaying() && !CatchUp()) {
        Stop();
        if (_loop) {
            Play();
        }
    }
}

bool VideoPlayer::CatchUp() {
    constexpr double kRoundingSlack = 1e-6;
    // At 25 pictures a second, 0.1 seconds gives 2.5, so pictures 0 to 2 get decoded. The slack
    // keeps a picture due exactly now from being missed through rounding.
    const double due = (Audio::clock() - _startTime) * _decoder->framesPerSecond() + kRoundingSlack;
    if (_decodedCount > due) {
        return true;
    }

    // Late pictures are decoded too, since later ones build on them, but only the last is
    // uploaded.
    for (; _decodedCount <= due; ++_decodedCount) {
        if (!_decoder->DecodeFrame()) {
            return false;
        }
    }
    _texture->Update(0, 0, _decoder->width(), _decoder->height(), _decoder->Pixels());
    return true;
}

}  // namespace zentrox
