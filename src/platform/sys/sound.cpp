/*
 * Plays a sound by opening the device on the caller's thread and feeding it from a worker thread.
 * Two atomic flags link the sides: one asks the worker to stop, the other tells that it is busy.
 * The thread handle has no lock, so play and stop must not overlap.
 */
#include "platform/sys/sound.h"

#include <algorithm>

#include "platform/basic/error.h"

namespace tavora::sys {

SoundPlayer::SoundPlayer(OutputFactory makeOutput, UiPoster post)
    : makeOutput_(std::move(makeOutput)), post_(std::move(post)) {}

SoundPlayer::~SoundPlayer() {
    stop();
}

bool SoundPlayer::play(WaveSound sound, std::function<void()> finished) {
    if (playing_.load()) {
        return false;
    }
    // Assigning to a thread that is still joinable would end the program.
    if (worker_.joinable()) {
        worker_.join();  // the previous sound has ended; its thread is finishing
    }
    auto output = makeOutput_ ? makeOutput_() : nullptr;
    if (!output || !output->open(sound.format)) {
        return false;
    }
    // Both flags are set before the thread starts, or a very short sound could clear playing_
    // before it was set.
    stopRequested_ = false;
    playing_ = true;
    worker_ = std::thread(&SoundPlayer::run, this, std::move(output), std::move(sound),
                          std::move(finished));
    return true;
}

bool SoundPlayer::playFile(const std::filesystem::path& path, std::function<void()> finished) {
    try {
        return play(loadWave(path), std::move(finished));
    } catch (const basic::Error&) {
        return false;
    }
}

void SoundPlayer::stop() {
    stopRequested_ = true;
    if (worker_.joinable()) {
        worker_.join();
    }
    playing_ = false;
}

void SoundPlayer::run(std::unique_ptr<AudioOutput> output, WaveSound sound,
                      std::function<void()> finished) {
    // Small pieces, so that a stop is noticed within a fraction of a second.
    const std::size_t piece = std::max<std::size_t>(1, sound.format.samplesPerSecond / 20);
    const std::size_t frames = sound.frameCount();
    bool ok = true;
    for (std::size_t at = 0; at < frames && ok && !stopRequested_; at += piece) {
        const auto count = std::min(piece, frames - at);
        ok = output->write(sound.samples.data() + at * sound.format.blockAlign, count);
    }
    // One reading decides both draining and reporting. A device failure skips the drain but still
    // reports.
    const bool stopped = stopRequested_.load();
    if (ok && !stopped) {
        output->drain();
    }
    output->close();
    playing_ = false;
    if (!stopped && finished && post_) {
        post_(std::move(finished));
    }
}

}  // namespace tavora::sys
