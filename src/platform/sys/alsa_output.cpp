/*
 * Plays PCM sound on ALSA's default device behind the AudioOutput interface. A successful open
 * comes before write and drain, which use the handle as it stands. write blocks until ALSA has
 * taken the frames, drain waits until they have been heard, and close throws away what is still
 * queued.
 */
#include <alsa/asoundlib.h>

#include <cstdarg>

#include "platform/sys/sound.h"

namespace tavora::sys {

namespace {

// ALSA prints its errors to stderr by default; this empty handler keeps them off the terminal. It
// applies to the whole process.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// 8-bit samples are unsigned and the wider ones signed little-endian; 24-bit samples are packed in
// three bytes, not padded to four.
snd_pcm_format_t alsaFormat(std::uint16_t bitsPerSample) {
    switch (bitsPerSample) {
        case 8:
            return SND_PCM_FORMAT_U8;
        case 16:
            return SND_PCM_FORMAT_S16_LE;
        case 24:
            return SND_PCM_FORMAT_S24_3LE;
        case 32:
            return SND_PCM_FORMAT_S32_LE;
        default:
            return SND_PCM_FORMAT_UNKNOWN;
    }
}

class AlsaOutput final : public AudioOutput {
  public:
    ~AlsaOutput() override { close(); }

    bool open(const WaveFormat& format) override {
        snd_lib_error_set_handler(&quietAlsa);
        const auto sampleFormat = alsaFormat(format.bitsPerSample);
        if (sampleFormat == SND_PCM_FORMAT_UNKNOWN) {
            return false;
        }
        if (snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) {
            // A null handle makes the later close, also the destructor's, do nothing.
            pcm_ = nullptr;
            snd_config_update_free_global();
            return false;
        }
        constexpr unsigned kLatencyMicroseconds = 200000;
        if (snd_pcm_set_params(pcm_, sampleFormat, SND_PCM_ACCESS_RW_INTERLEAVED, format.channels,
                               format.samplesPerSecond, 1, kLatencyMicroseconds) < 0) {
            close();
            return false;
        }
        return true;
    }

    bool write(const std::uint8_t* frames, std::size_t frameCount) override {
        const auto frameBytes = static_cast<std::size_t>(snd_pcm_frames_to_bytes(pcm_, 1));
        while (frameCount > 0) {
            auto written = snd_pcm_writei(pcm_, frames, frameCount);
            if (written < 0) {
                // Recovery returns 0 after an underrun, a suspend or an interrupted call, and the
                // same frames are then offered again.
                written = snd_pcm_recover(pcm_, static_cast<int>(written), 1);
                if (written < 0) {
                    return false;
                }
                continue;
            }
            // ALSA may take fewer frames than offered: with 16-bit stereo, 100 frames taken move
            // the pointer 400 bytes.
            frames += static_cast<std::size_t>(written) * frameBytes;
            frameCount -= static_cast<std::size_t>(written);
        }
        return true;
    }

    void drain() override { snd_pcm_drain(pcm_); }

    void close() override {
        if (pcm_ != nullptr) {
            snd_pcm_drop(pcm_);
            snd_pcm_close(pcm_);
            pcm_ = nullptr;
            snd_config_update_free_global();
        }
    }

  private:
    snd_pcm_t* pcm_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioOutput> makeAlsaOutput() {
    return std::make_unique<AlsaOutput>();
}

}  // namespace tavora::sys
