/*
 * Encodes a list of brightnesses in memory as a Theora video in an Ogg stream: the codec's headers
 * first, then one picture for each brightness. Each packet is flushed into pages at once, so
 * nothing is left in the stream at the end.
 */
#include "tests/support/video_clip.h"

#include <algorithm>
#include <vector>

#include <theora/theoraenc.h>

namespace zentrox {
namespace {

constexpr int kSide = kVideoSide;

void AppendPacket(ogg_stream_state& stream, ogg_packet& packet, std::string& file) {
    ogg_stream_packetin(&stream, &packet);
    // Flushing forces out a page even when it is far from full, and the loop serves a packet that
    // spans several pages.
    for (ogg_page page; ogg_stream_flush(&stream, &page) != 0;) {
        file.append(page.header, page.header + page.header_len);
        file.append(page.body, page.body + page.body_len);
    }
}

}  // namespace

std::string EncodeVideo(std::initializer_list<uint8_t> lumas) {
    th_info info;
    th_info_init(&info);
    info.frame_width = info.frame_height = info.pic_width = info.pic_height = kSide;
    info.fps_numerator = 10;
    info.fps_denominator = 1;
    info.quality = 63;
    th_enc_ctx* encoder = th_encode_alloc(&info);

    std::string file;
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet packet;
    th_comment comment;
    th_comment_init(&comment);
    // The headers come out one packet a call until zero is returned, and must precede the first
    // picture.
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        AppendPacket(stream, packet, file);
    }

    // A luma of 16 is black in video range. Of the 32 * 32 = 1024 samples only the first 512, rows
    // 0 to 15, are refilled for each picture, so the lower half stays black.
    std::vector<uint8_t> light(kSide * kSide, 16);
    // Chroma has half the width and height, 256 samples, and 128 means no colour; both chroma
    // planes share this buffer.
    std::vector<uint8_t> colourless(kSide * kSide / 4, 128);
    const th_img_plane chroma{kSide / 2, kSide / 2, kSide / 2, colourless.data()};
    th_ycbcr_buffer planes{{kSide, kSide, kSide, light.data()}, chroma, chroma};
    for (const uint8_t luma : lumas) {
        std::fill_n(light.begin(), light.size() / 2, luma);
        th_encode_ycbcr_in(encoder, planes);
        th_encode_packetout(encoder, 0, &packet);
        AppendPacket(stream, packet, file);
    }

    ogg_stream_clear(&stream);
    th_encode_free(encoder);
    return file;
}

}  // namespace zentrox
