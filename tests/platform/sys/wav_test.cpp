#include "platform/sys/wav.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/basic/error.h"
#include "platform/sys/sound.h"
#include "support/process_folder.h"

namespace tavora::sys {
namespace {

// Appends the low `width` bytes of the value, lowest first, as RIFF stores numbers: 22050 (0x5622)
// in 4 bytes gives 22 56 00 00. The width may be at most 4, since a shift by 32 is undefined for
// this type.
void put(std::string& out, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

std::string chunk(std::string_view id, std::string_view body) {
    std::string out(id);
    put(out, static_cast<std::uint32_t>(body.size()), 4);
    out += body;
    // An odd body gets a zero byte so that the next chunk starts at an even offset, but the size
    // field does not count it: "abc" has size 3 and takes 12 bytes with its header.
    if (body.size() % 2 == 1) {
        out += '\0';
    }
    return out;
}

// Two channels of 16 bits at 22050 give 88200 bytes a second and frames of 4 bytes. The fields
// fill 16 bytes; a larger formatSize adds zeros behind them.
std::string pcmFormat(int channels, int rate, int bits, int formatSize = 16) {
    std::string fmt;
    put(fmt, 1, 2);
    put(fmt, static_cast<std::uint32_t>(channels), 2);
    put(fmt, static_cast<std::uint32_t>(rate), 4);
    put(fmt, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    put(fmt, static_cast<std::uint32_t>(channels * bits / 8), 2);
    put(fmt, static_cast<std::uint32_t>(bits), 2);
    fmt.resize(static_cast<std::size_t>(formatSize), '\0');
    return fmt;
}

std::string riff(const std::string& chunks) {
    std::string out = "RIFF";
    // The size counts "WAVE" and the chunks, but not the 8 bytes of "RIFF" and the size itself.
    put(out, static_cast<std::uint32_t>(4 + chunks.size()), 4);
    return out + "WAVE" + chunks;
}

std::string samples(std::size_t bytes) {
    std::string data;
    for (std::size_t i = 0; i < bytes; ++i) {
        // As 7 and 256 share no factor, the pattern takes 256 bytes to repeat, so lost or shifted
        // bytes show in a comparison.
        data += static_cast<char>(i * 7);
    }
    return data;
}

TEST(WaveReader, ReadsFormatAndDataSkippingOtherChunks) {
    // The odd "LIST" body makes the parser step over a pad byte to find the format, and the format
    // chunk is 2 bytes longer than the fields need. The 40 data bytes make 10 frames of 4.
    const auto bytes = riff(chunk("LIST", "abc") + chunk("fmt ", pcmFormat(2, 22050, 16, 18)) +
                            chunk("fact", "1234") + chunk("data", samples(40)));
    const auto sound = parseWave(bytes);
    EXPECT_EQ(sound.format.channels, 2);
    EXPECT_EQ(sound.format.samplesPerSecond, 22050u);
    EXPECT_EQ(sound.format.bitsPerSample, 16);
    EXPECT_EQ(sound.format.blockAlign, 4);
    EXPECT_EQ(sound.frameCount(), 10u);
    EXPECT_EQ(std::string(sound.samples.begin(), sound.samples.end()), samples(40));
}

TEST(WaveReader, DropsAPartialLastFrame) {
    const auto sound =
        parseWave(riff(chunk("fmt ", pcmFormat(1, 8000, 16)) + chunk("data", samples(9))));
    EXPECT_EQ(sound.samples.size(), 8u);
    EXPECT_EQ(sound.frameCount(), 4u);
}

TEST(WaveReader, RejectsBrokenFiles) {
    const auto good = riff(chunk("fmt ", pcmFormat(1, 8000, 16)) + chunk("data", samples(100)));
    std::string adpcm = pcmFormat(1, 8000, 16);
    // Byte 0 is the low byte of the format tag, where pcmFormat puts 1 for PCM.
    adpcm[0] = 2;
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The good file has 12 bytes of RIFF header, 24 of format chunk, then the data header at 36
    // and the samples at 44. A cut at 40 thus falls inside the data header and one at 28 after 8
    // of the 16 format bytes, while the size fields still promise the full length.
    const Case cases[] = {
        {"empty", ""},
        {"cut inside the data", good.substr(0, good.size() - 10)},
        {"cut inside a chunk header", good.substr(0, 40)},
        {"cut inside the format", good.substr(0, 28)},
        {"not RIFF", "RIFX" + good.substr(4)},
        {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12)},
        {"no data chunk", riff(chunk("fmt ", pcmFormat(1, 8000, 16)))},
        {"no format chunk", riff(chunk("data", samples(10)))},
        {"format too short", riff(chunk("fmt ", "abcd") + chunk("data", samples(10)))},
        {"not PCM", riff(chunk("fmt ", adpcm) + chunk("data", samples(10)))},
        {"12 bits", riff(chunk("fmt ", pcmFormat(1, 8000, 12)) + chunk("data", samples(10)))},
        {"no channels", riff(chunk("fmt ", pcmFormat(0, 8000, 16)) + chunk("data", samples(10)))},
    };
    for (const auto& c : cases) {
        try {
            parseWave(c.bytes);
            ADD_FAILURE() << "accepted: " << c.what;
        } catch (const basic::Error& e) {
            EXPECT_EQ(e.number(), 321) << c.what;
        }
    }
}

// How long a wait for the player's thread may last: only a player that
// never gets there reaches it, however loaded the machine.
constexpr auto kPlayerCeiling = std::chrono::seconds(20);

// A device that records what it is given.
struct DeviceLog {
    std::mutex mutex;
    // The test sets the switches before it starts a sound; the device fills in the rest.
    bool opens = true;
    bool failWrite = false;
    std::chrono::milliseconds writeDelay{0};  // how long the device takes a piece
    std::string written;
    bool drained = false;
    bool closed = false;
};

class FakeOutput final : public AudioOutput {
  public:
    explicit FakeOutput(DeviceLog& log) : log_(log) {}
    bool open(const WaveFormat& format) override {
        // Kept because write is told a number of frames and needs the bytes of one frame to know
        // how much to copy, so open has to come first.
        blockAlign_ = format.blockAlign;
        return log_.opens;
    }
    bool write(const std::uint8_t* frames, std::size_t count) override {
        // Sleeps before taking the lock, so a slow device does not hold the log.
        std::this_thread::sleep_for(log_.writeDelay);
        std::lock_guard lock(log_.mutex);
        log_.written.append(reinterpret_cast<const char*>(frames), count * blockAlign_);
        return !log_.failWrite;
    }
    void drain() override { log_.drained = true; }
    void close() override { log_.closed = true; }

  private:
    DeviceLog& log_;
    std::size_t blockAlign_ = 0;
};

// Stands in for the user-interface thread's event queue.
class UiQueue {
  public:
    // The function returned may be called from the player's thread, hence the lock. It holds
    // `this`, so the queue has to outlive the player that uses it.
    UiPoster poster() {
        return [this](std::function<void()> fn) {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(fn));
        };
    }
    // Runs what was posted, waiting for the first item (up to a ceiling only
    // a player that never posts reaches).
    int drain() {
        const auto ceiling = std::chrono::steady_clock::now() + kPlayerCeiling;
        while (empty() && std::chrono::steady_clock::now() < ceiling) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        int ran = 0;
        std::unique_lock lock(mutex_);
        while (!queue_.empty()) {
            auto fn = std::move(queue_.front());
            queue_.pop_front();
            // The lock is released while the function runs, since one that posts again would
            // otherwise wait for a mutex its own thread holds. The count returned is 0 if nothing
            // came before the ceiling.
            lock.unlock();
            fn();
            ++ran;
            lock.lock();
        }
        return ran;
    }
    bool empty() {
        std::lock_guard lock(mutex_);
        return queue_.empty();
    }

  private:
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

class SoundPlayerTest : public ::testing::Test {
  protected:
    SoundPlayer::OutputFactory factory() {
        // The devices made here share the fixture's log, so a second sound is appended to the
        // record of the first.
        return [this] { return std::make_unique<FakeOutput>(log); };
    }
    static WaveSound tone() {
        return parseWave(
            riff(chunk("fmt ", pcmFormat(1, 8000, 16)) + chunk("data", samples(4000))));
    }
    DeviceLog log;
    UiQueue ui;
};

TEST_F(SoundPlayerTest, PlaysEveryFrameAndReportsOnTheUiQueue) {
    // As a local, the player is destroyed before the fixture's log and queue, which its thread
    // uses.
    SoundPlayer player(factory(), ui.poster());
    bool finished = false;
    ASSERT_TRUE(player.play(tone(), [&] { finished = true; }));
    // Holds even if the thread is already done, because the callback stays in the queue until
    // drain runs it.
    EXPECT_FALSE(finished) << "completion must wait for the user-interface thread";
    EXPECT_EQ(ui.drain(), 1);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(log.written, samples(4000));
    EXPECT_TRUE(log.drained);
    EXPECT_TRUE(log.closed);
    EXPECT_TRUE(player.play(tone())) << "a finished player plays again";
}

TEST_F(SoundPlayerTest, NoDeviceOrBadFilePlaysNothingAndFailsNothing) {
    log.opens = false;
    SoundPlayer player(factory(), ui.poster());
    EXPECT_FALSE(player.play(tone(), [] { ADD_FAILURE() << "nothing was played"; }));
    log.opens = true;

    const auto dir = testsupport::scratchFolder("wav_test");
    std::filesystem::create_directories(dir);
    const auto good = riff(chunk("fmt ", pcmFormat(1, 8000, 16)) + chunk("data", samples(100)));
    // The headers still promise 100 bytes of samples. The temporary stream closes at the end of
    // this statement, so the file is complete before playFile opens it.
    std::ofstream(dir / "cut.wav", std::ios::binary) << good.substr(0, good.size() - 20);
    EXPECT_FALSE(player.playFile(dir / "cut.wav"));
    EXPECT_FALSE(player.playFile(dir / "missing.wav"));
    EXPECT_FALSE(player.playing());
    EXPECT_TRUE(log.written.empty());
    EXPECT_TRUE(ui.empty());
    std::filesystem::remove_all(dir);
}

TEST_F(SoundPlayerTest, FailedWriteStillEndsThePlaying) {
    log.failWrite = true;
    SoundPlayer player(factory(), ui.poster());
    ASSERT_TRUE(player.play(tone()));
    // No completion callback was given, so the end is seen by polling the player instead of the
    // queue.
    const auto ceiling = std::chrono::steady_clock::now() + kPlayerCeiling;
    while (player.playing() && std::chrono::steady_clock::now() < ceiling) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(player.playing());
    EXPECT_FALSE(log.drained);
    EXPECT_TRUE(log.closed);
}

TEST_F(SoundPlayerTest, StopEndsAtOnceWithoutReporting) {
    log.writeDelay = std::chrono::milliseconds(5);
    SoundPlayer player(factory(), ui.poster());
    // A long sound: a minute at 8000 frames a second.
    auto sound = tone();
    // The added samples are zeros, and the size comes to 960000 bytes.
    sound.samples.resize(8000 * 2 * 60);
    ASSERT_TRUE(player.play(std::move(sound), [] { ADD_FAILURE() << "stopped sound reported"; }));
    EXPECT_FALSE(player.play(tone())) << "one sound at a time";
    player.stop();
    EXPECT_FALSE(player.playing());
    // Nothing waits between stop and these checks, so stop may return only when the thread is done
    // with the device.
    EXPECT_TRUE(log.closed);
    EXPECT_LT(log.written.size(), 8000u * 2 * 60);
    EXPECT_TRUE(ui.empty());
}

TEST(AlsaSound, PlaysOrDeclinesWithoutThrowing) {
    UiQueue ui;
    bool finished = false;
    SoundPlayer player(makeAlsaOutput, ui.poster());
    auto sound =
        parseWave(riff(chunk("fmt ", pcmFormat(1, 8000, 16)) + chunk("data", samples(800))));
    const bool started = player.play(std::move(sound), [&] { finished = true; });
    // Both outcomes pass. A sound that started has to report its end, and its 400 frames last 50
    // ms, far below the ceiling of the wait.
    if (started) {
        ui.drain();
        EXPECT_TRUE(finished);
    } else {
        EXPECT_FALSE(player.playing());
    }
}

}  // namespace
}  // namespace tavora::sys
