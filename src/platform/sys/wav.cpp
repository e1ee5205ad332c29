/*
 * Turns the bytes of a wave file into a format and its sample data. The parser walks the chunks in
 * file order, checks the format chunk when it meets it, and returns at the first data chunk, which
 * must come after the format. Every rejection goes through one helper that throws.
 */
#include "platform/sys/wav.h"

#include <string>

#include "platform/basic/error.h"
#include "platform/sys/whole_file.h"

namespace tavora::sys {

namespace {

[[noreturn]] void invalid(const std::string& why) {
    throw basic::Error(basic::err::InvalidFileFormat, "Invalid file format: " + why);
}

// Starts at the highest byte: 44 AC 00 00 (hex) gives 0xAC44, or 44100. The caller makes sure the
// bytes are there.
std::uint32_t le(std::string_view bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

WaveFormat readFormat(std::string_view chunk) {
    // Longer format chunks pass; what follows the first 16 bytes is ignored.
    if (chunk.size() < 16) {
        invalid("format chunk too short");
    }
    WaveFormat format;
    format.formatTag = static_cast<std::uint16_t>(le(chunk, 0, 2));
    format.channels = static_cast<std::uint16_t>(le(chunk, 2, 2));
    format.samplesPerSecond = le(chunk, 4, 4);
    format.averageBytesPerSecond = le(chunk, 8, 4);
    format.blockAlign = static_cast<std::uint16_t>(le(chunk, 12, 2));
    format.bitsPerSample = static_cast<std::uint16_t>(le(chunk, 14, 2));
    constexpr std::uint16_t kPcm = 1;
    if (format.formatTag != kPcm) {
        invalid("not PCM");
    }
    const auto bits = format.bitsPerSample;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        invalid("unsupported sample size");
    }
    // 16-bit stereo needs a blockAlign of 2 * 2 = 4. Passing this test also means blockAlign is
    // not zero, which parseWave relies on when it divides by it.
    if (format.channels == 0 || format.samplesPerSecond == 0 ||
        format.blockAlign != format.channels * (bits / 8)) {
        invalid("inconsistent format");
    }
    return format;
}

}  // namespace

WaveSound parseWave(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        invalid("not a RIFF WAVE file");
    }
    // The RIFF size may claim more than is there; the chunks themselves decide.
    const std::size_t riffEnd =
        std::min<std::size_t>(bytes.size(), 8 + std::size_t{le(bytes, 4, 4)});
    bool haveFormat = false;
    WaveSound sound;
    std::size_t at = 12;
    while (at + 8 <= riffEnd) {
        const auto id = bytes.substr(at, 4);
        const std::size_t size = le(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within bytes, so the subtraction cannot wrap.
        if (size > bytes.size() - body) {
            invalid("chunk \"" + std::string(id) + "\" is cut short");
        }
        if (id == "fmt ") {
            sound.format = readFormat(bytes.substr(body, size));
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                invalid("data before format");
            }
            const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data() + body);
            // Drops an incomplete last frame: 10 bytes with a blockAlign of 4 keep 8.
            const std::size_t whole = size - size % sound.format.blockAlign;
            sound.samples.assign(data, data + whole);
            return sound;
        }
        // A chunk of 5 bytes takes up 6.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    invalid(haveFormat ? "no data chunk" : "no format chunk");
}

WaveSound loadWave(const std::filesystem::path& path) {
    return parseWave(readWholeFile(path));
}

}  // namespace tavora::sys
