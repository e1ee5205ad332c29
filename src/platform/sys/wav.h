#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace tavora::sys {

// The format chunk of a wave file.
struct WaveFormat {
    std::uint16_t formatTag = 0;  // 1: PCM
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint32_t averageBytesPerSecond = 0;
    std::uint16_t blockAlign = 0;  // bytes per sample frame
    std::uint16_t bitsPerSample = 0;
};

struct WaveSound {
    WaveFormat format;
    std::vector<std::uint8_t> samples;  // the data chunk, little-endian frames

    std::size_t frameCount() const {
        return format.blockAlign == 0 ? 0 : samples.size() / format.blockAlign;
    }
};

// Reads a RIFF "WAVE" file: the "fmt " and "data" chunks, other chunks
// skipped.  Only PCM with 8, 16, 24 or 32 bits per sample is accepted.  A
// file that is not RIFF WAVE, lacks either chunk, has an unusable format or is
// cut short raises basic::Error 321 ("Invalid file format").
WaveSound parseWave(std::string_view bytes);

// Reads a wave file from disk (error 53 when it is missing).
WaveSound loadWave(const std::filesystem::path& path);

}  // namespace tavora::sys
