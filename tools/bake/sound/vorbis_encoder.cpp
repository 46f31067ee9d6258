/*
 * Encodes a waveform into an Ogg Vorbis file held in memory. EncodeVorbis feeds an Encoder block
 * by block; the constructor has already written the headers, and Finish ends the stream and hands
 * over the bytes. Samples pass through the analysis into packets, which gather in the Ogg stream
 * until FlushPages turns them into pages.
 */
#include "bake/sound/vorbis_encoder.h"

#include <algorithm>
#include <stdexcept>

#include <vorbis/vorbisenc.h>

namespace zentrox::bake {
namespace {

constexpr float kQuality = 0.5f;  ///< about 160 kbit/s in stereo
constexpr std::size_t kBlockFrames = 4096;

class Encoder {
public:
    explicit Encoder(Channels channels) {
        vorbis_info_init(&_info);
        if (vorbis_encode_init_vbr(&_info, static_cast<long>(channels), kSampleRate, kQuality) != 0) {
            throw std::runtime_error("the Vorbis encoder refused its settings");
        }
        vorbis_analysis_init(&_analysis, &_info);
        vorbis_block_init(&_analysis, &_block);
        // A fixed serial number is enough for a single stream, and it does not vary the bytes from
        // one bake to the next.
        ogg_stream_init(&_stream, 1);
        WriteHeaders();
    }

    // The library's states point at one another, so a copy would share memory and free it twice.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    ~Encoder() {
        // Cleared in the reverse order of their making, since the later states use the earlier
        // ones.
        ogg_stream_clear(&_stream);
        vorbis_block_clear(&_block);
        vorbis_dsp_clear(&_analysis);
        vorbis_info_clear(&_info);
    }

    // The range must lie within the sound, and `frames` must be above 0, because 0 marks the end
    // of the stream.
    void Write(const Waveform& sound, std::size_t start, std::size_t frames) {
        float** buffers = vorbis_analysis_buffer(&_analysis, static_cast<int>(frames));
        for (int channel = 0; channel < _info.channels; ++channel) {
            const Samples& samples = channel == 0 ? sound.left : sound.right;
            std::copy_n(samples.data() + start, frames, buffers[channel]);
        }
        Encode(frames);
    }

    std::string Finish() {
        // Writing 0 frames tells the library that the sound is over, which releases the last
        // blocks.
        Encode(0);
        FlushPages();
        return std::move(_file);
    }

private:
    void WriteHeaders() {
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        ogg_packet headers[3];
        vorbis_analysis_headerout(&_analysis, &comment, &headers[0], &headers[1], &headers[2]);
        for (ogg_packet& header : headers) {
            ogg_stream_packetin(&_stream, &header);
        }
        vorbis_comment_clear(&comment);

        // The sound itself has to begin on a page of its own.
        FlushPages();
    }

    void Encode(std::size_t frames) {
        vorbis_analysis_wrote(&_analysis, static_cast<int>(frames));
        // One write may complete several blocks or none; the rest waits inside the library for the
        // next write.
        while (vorbis_analysis_blockout(&_analysis, &_block) == 1) {
            vorbis_analysis(&_block, nullptr);
            vorbis_bitrate_addblock(&_block);

            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&_analysis, &packet) == 1) {
                ogg_stream_packetin(&_stream, &packet);
            }
        }
    }

    void FlushPages() {
        ogg_page page;
        // Unlike an ordinary page-out, a flush also gives out pages that are not yet full.
        while (ogg_stream_flush(&_stream, &page) != 0) {
            _file.append(page.header, page.header + page.header_len);
            _file.append(page.body, page.body + page.body_len);
        }
    }

    vorbis_info _info;
    vorbis_dsp_state _analysis;
    vorbis_block _block;
    ogg_stream_state _stream;
    std::string _file;
};

}  // namespace

std::string EncodeVorbis(const Waveform& sound, Channels channels) {
    Encoder encoder(channels);
    // A sound of 10000 frames goes in as 4096, 4096 and 1808. An empty one skips the loop and
    // leaves only the headers and the end.
    for (std::size_t start = 0; start < sound.frames(); start += kBlockFrames) {
        encoder.Write(sound, start, std::min(kBlockFrames, sound.frames() - start));
    }
    return encoder.Finish();
}

}  // namespace zentrox::bake
