/*
 * Writes 16-bit samples behind a 44-byte header that is rewritten and flushed after each append,
 * so that its two size fields match the data. The constructor writes the header first, which
 * reserves its place ahead of the samples.
 */
#include "engine/audio/output/wav_writer.h"

#include <bit>

namespace zentrox {
namespace {

static_assert(std::endian::native == std::endian::little, "WAV files are little-endian");

// `type_identity_t` blocks deduction, so each call must name the type and thereby the field's
// width in bytes.
template <typename Number>
void Write(std::ostream& stream, std::type_identity_t<Number> number) {
    stream.write(reinterpret_cast<const char*>(&number), sizeof number);
}

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& file, int channels, int sampleRate)
    : _stream(file, std::ios::binary), _channels(channels), _sampleRate(sampleRate) {
    WriteHeader();
}

void WavWriter::Append(std::span<const std::int16_t> samples) {
    // `WriteHeader` leaves the write position at byte 44, where the first samples lie.
    _stream.seekp(0, std::ios::end);
    _stream.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size_bytes()));
    _dataBytes += samples.size_bytes();
    WriteHeader();
}

void WavWriter::WriteHeader() {
    constexpr std::uint32_t kRestOfHeaderBytes = 36;
    constexpr std::uint32_t kFormatBytes = 16;
    constexpr std::uint16_t kUncompressed = 1;
    constexpr std::uint16_t kSampleBits = 16;
    // Stereo gives 2 * 16 / 8 = 4 bytes a frame, and so 176400 bytes a second at 44100 Hz.
    const int frameBytes = _channels * kSampleBits / 8;

    _stream.seekp(0);
    _stream << "RIFF";
    Write<std::uint32_t>(_stream, kRestOfHeaderBytes + _dataBytes);
    _stream << "WAVEfmt ";
    Write<std::uint32_t>(_stream, kFormatBytes);
    Write<std::uint16_t>(_stream, kUncompressed);
    Write<std::uint16_t>(_stream, _channels);
    Write<std::uint32_t>(_stream, _sampleRate);
    Write<std::uint32_t>(_stream, _sampleRate * frameBytes);
    Write<std::uint16_t>(_stream, frameBytes);
    Write<std::uint16_t>(_stream, kSampleBits);
    _stream << "data";
    Write<std::uint32_t>(_stream, _dataBytes);
    _stream.flush();
}

}  // namespace zentrox
