#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>

namespace zentrox {

/// Writes 16-bit sound to a WAV file that is whole after every call, so that even a run that crashes can be heard.
class WavWriter {
public:
    WavWriter(const std::filesystem::path& file, int channels, int sampleRate);

    bool isGood() const { return _stream.good(); }
    void Append(std::span<const std::int16_t> samples);

private:
    void WriteHeader();

    std::ofstream _stream;
    int _channels;
    int _sampleRate;
    std::uint32_t _dataBytes = 0;
};

}  // namespace zentrox
