#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "platform/sys/wav.h"

namespace tavora::sys {

// A sound device that takes PCM frames.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // Opens the device for this format; false when there is no device or it
    // refuses the format.
    virtual bool open(const WaveFormat& format) = 0;
    // Hands frames to the device, blocking while its buffer is full; false when
    // the device fails.
    virtual bool write(const std::uint8_t* frames, std::size_t frameCount) = 0;
    // Waits until everything written has been heard.
    virtual void drain() = 0;
    // Drops whatever is still queued and closes the device.
    virtual void close() = 0;
};

// The default ALSA device ("default").  Its error chatter is silenced: having
// no sound card is normal for this program.
std::unique_ptr<AudioOutput> makeAlsaOutput();

// Runs a function on the user-interface thread (queued behind pending events).
using UiPoster = std::function<void(std::function<void()>)>;

// Plays one sound at a time on a background thread.  Completion is reported
// through the poster, so the caller's `finished` runs on the user-interface
// thread; `playing()` turns false on the background thread as soon as the
// device has played the last frame.
class SoundPlayer {
  public:
    using OutputFactory = std::function<std::unique_ptr<AudioOutput>()>;

    SoundPlayer(OutputFactory makeOutput, UiPoster post);
    ~SoundPlayer();  // stops a sound that is still playing
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Starts playing; false, with nothing played, when a sound is still
    // playing or no device takes the format.
    bool play(WaveSound sound, std::function<void()> finished = {});
    // Loads and plays a wave file; a missing or unreadable file plays nothing
    // and returns false.  Nothing is thrown and nothing is shown.
    bool playFile(const std::filesystem::path& path, std::function<void()> finished = {});
    // Stops at once; `finished` is not reported for a stopped sound.
    void stop();
    bool playing() const { return playing_.load(); }

  private:
    void run(std::unique_ptr<AudioOutput> output, WaveSound sound, std::function<void()> finished);

    OutputFactory makeOutput_;
    UiPoster post_;
    std::atomic<bool> playing_{false};
    std::atomic<bool> stopRequested_{false};
    std::thread worker_;
};

}  // namespace tavora::sys
