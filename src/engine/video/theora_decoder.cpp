/*
 * Decodes the Theora stream of an Ogg file with libogg and libtheora. The constructor finds the
 * stream, feeds its headers to the library and creates the decoder, without which the file does
 * not count as open. Data is pulled on demand: a frame asks for a packet, a packet for pages, and
 * a page for more bytes of the file. Pixels converts the picture that the decoder holds at that
 * moment, so DecodeFrame has to come first.
 */
#include "engine/video/theora_decoder.h"

#include <algorithm>
#include <fstream>

#include <theora/theoradec.h>

namespace zentrox {
namespace {

constexpr long kReadBytes = 16 * 1024;

// The added half makes the cast round instead of cut: 99.6 becomes 100. Clamping comes first
// because casting a float outside the byte's range is undefined.
std::uint8_t ToByte(float level) { return static_cast<std::uint8_t>(std::clamp(level + 0.5f, 0.0f, 255.0f)); }

/// Converts from the studio-range Y'CbCr of Rec. 601.
void AppendRgba(std::vector<std::uint8_t>& pixels, int luma, int blueDifference, int redDifference) {
    // Studio range puts black at 16 and white at 235, so 235 gives 1.164 * 219 = 254.9, which
    // rounds to 255.
    const float light = 1.164f * (luma - 16);
    const int blue = blueDifference - 128;
    const int red = redDifference - 128;
    pixels.insert(pixels.end(), {ToByte(light + 1.596f * red), ToByte(light - 0.392f * blue - 0.813f * red),
                                 ToByte(light + 2.017f * blue), 255});
}

class FileDecoder : public TheoraDecoder {
public:
    explicit FileDecoder(const std::filesystem::path& file) : _file(file, std::ios::binary) {
        // The library states are set up even if the file did not open, because the destructor
        // clears them in any case.
        ogg_sync_init(&_pages);
        ogg_stream_init(&_packets, 0);
        th_info_init(&_info);
        if (FindVideoStream()) {
            ReadHeaders();
        }
    }

    ~FileDecoder() override {
        th_decode_free(_decoder);
        th_info_clear(&_info);
        ogg_stream_clear(&_packets);
        ogg_sync_clear(&_pages);
    }

    // A zero denominator would break the division in framesPerSecond, and a zero rate would never
    // make a second picture due.
    bool isOpen() const { return _decoder && _info.fps_numerator > 0 && _info.fps_denominator > 0; }

    int width() const override { return static_cast<int>(_info.pic_width); }
    int height() const override { return static_cast<int>(_info.pic_height); }
    double framesPerSecond() const override { return static_cast<double>(_info.fps_numerator) / _info.fps_denominator; }

    bool DecodeFrame() override {
        ogg_packet packet;
        if (!NextPacket(packet)) {
            return false;
        }
        // A damaged packet leaves the last picture standing.
        th_decode_packetin(_decoder, &packet, nullptr);
        return true;
    }

    std::vector<std::uint8_t> Pixels() const override {
        // The planes point into the decoder's own memory, so they are read out here and not freed.
        th_ycbcr_buffer planes;
        th_decode_ycbcr_out(_decoder, planes);
        // Colour planes may be half as wide or high as the luma plane. With both halved, the pixel
        // at (5, 3) takes its colour from (2, 1).
        const int shiftX = planes[1].width < planes[0].width;
        const int shiftY = planes[1].height < planes[0].height;

        std::vector<std::uint8_t> pixels;
        pixels.reserve(static_cast<std::size_t>(width()) * height() * 4);
        // The coded frame is padded to whole blocks, and the picture is a window within it.
        const int left = static_cast<int>(_info.pic_x);
        const int top = static_cast<int>(_info.pic_y);
        // The planes are stored from the top, so walking the rows backwards gives the bottom row
        // first.
        for (int y = top + height() - 1; y >= top; --y) {
            const unsigned char* luma = planes[0].data + y * planes[0].stride;
            const unsigned char* blue = planes[1].data + (y >> shiftY) * planes[1].stride;
            const unsigned char* red = planes[2].data + (y >> shiftY) * planes[2].stride;
            for (int x = left; x < left + width(); ++x) {
                AppendRgba(pixels, luma[x], blue[x >> shiftX], red[x >> shiftX]);
            }
        }
        return pixels;
    }

private:
    bool NextPage(ogg_page& page) {
        // Anything but 1 means that no whole page is ready, be it for want of data or because
        // bytes were skipped to find the next page.
        while (ogg_sync_pageout(&_pages, &page) != 1) {
            _file.read(ogg_sync_buffer(&_pages, kReadBytes), kReadBytes);
            // A short last read still counts. Only a read that yields nothing ends the file.
            if (_file.gcount() == 0) {
                return false;
            }
            ogg_sync_wrote(&_pages, _file.gcount());
        }
        return true;
    }

    /// Pages of the file's other streams are refused by their serial number.
    bool NextPacket(ogg_packet& packet) {
        // A gap in the stream also answers other than 1, and reading simply goes on with the next
        // page.
        while (ogg_stream_packetout(&_packets, &packet) != 1) {
            ogg_page page;
            if (!NextPage(page)) {
                return false;
            }
            ogg_stream_pagein(&_packets, &page);
        }
        return true;
    }

    /// A file opens with one page for each of its streams, which tells what the stream is.
    bool FindVideoStream() {
        constexpr std::string_view kSignature = "\x80theora";
        ogg_page page;
        // The opening pages of all streams come before any other page, so the first page without
        // that flag ends the search.
        while (NextPage(page) && ogg_page_bos(&page)) {
            if (std::string_view(reinterpret_cast<const char*>(page.body), page.body_len).starts_with(kSignature)) {
                // The packet stream was set up with serial number 0 and would refuse the video's
                // pages under any other. This page is handed in as well, since it carries the
                // first header.
                ogg_stream_reset_serialno(&_packets, ogg_page_serialno(&page));
                return ogg_stream_pagein(&_packets, &page) == 0;
            }
        }
        return false;
    }

    void ReadHeaders() {
        constexpr int kHeaderCount = 3;
        th_comment comment;
        th_comment_init(&comment);
        th_setup_info* setup = nullptr;

        int headers = 0;
        ogg_packet packet;
        // The count is tested first so that no fourth packet is taken, which would be the first
        // picture and lost to DecodeFrame.
        while (headers < kHeaderCount && NextPacket(packet) &&
               th_decode_headerin(&_info, &comment, &setup, &packet) > 0) {
            ++headers;
        }
        if (headers == kHeaderCount) {
            _decoder = th_decode_alloc(&_info, setup);
        }
        // The setup data is needed only to create the decoder, so it is freed whether or not that
        // happened.
        th_setup_free(setup);
        th_comment_clear(&comment);
    }

    std::ifstream _file;
    ogg_sync_state _pages;
    ogg_stream_state _packets;
    th_info _info;
    th_dec_ctx* _decoder = nullptr;
};

}  // namespace

std::unique_ptr<TheoraDecoder> TheoraDecoder::Open(const std::filesystem::path& file) {
    auto decoder = std::make_unique<FileDecoder>(file);
    return decoder->isOpen() ? std::move(decoder) : nullptr;
}

}  // namespace zentrox
