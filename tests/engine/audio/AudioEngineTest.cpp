/*
 * Tests sound at three levels: the static AudioEngine calls as a recorder sees them, the SDL_mixer
 * back end really decoding on the dummy driver, and the Mp3Check walk that judges a stream before
 * it is decoded. The fixture writes its assets to a temporary folder and points FileUtils there,
 * so relative names such as "sounds/tone.mp3" resolve inside it. Tests of the back end build their
 * own mixer and call it directly, without going through AudioEngine. One test checks SDL_image's
 * WebP decoding on the same folder, and the last one walks the shipped assets instead.
 */
#include "engine/media/AudioEngine.h"

#include "MediaFiles.h"
#include "engine/media/Mp3Check.h"
#include "engine/media/SdlMixerAudioBackend.h"
#include "engine/system/FileUtils.h"
#include "tests/support/AudioRecorder.h"
#include "tests/support/LogCapture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using engine::AudioEngine;
using engine::FileUtils;
using engine::SdlMixerAudioBackend;
using tolvane::test::AudioRecorder;
using tolvane::test::LogCapture;
namespace fs = std::filesystem;

namespace {

constexpr double kToneSeconds = 0.5;
// About half of the 16-bit range, which leaves room for a lossy codec to overshoot without
// clipping.
constexpr int16_t kToneAmplitude = 16000;

// Assets in a temporary folder: a real mp3, a garbage one and an empty one.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already set in the environment. This has to happen before a
        // test opens the audio device.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/tolvane-audio-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        fs::create_directories(dir_ / "sounds");
        ASSERT_TRUE(
            writeSineMp3((dir_ / "sounds/tone.mp3").string(), kToneSeconds, 440, kToneAmplitude));
        std::ofstream(dir_ / "sounds/garbage.mp3", std::ios::binary)
            << std::string(5000, '\x5a') << "not audio";
        // Opening the stream is enough to create a file of zero bytes.
        std::ofstream(dir_ / "sounds/empty.mp3", std::ios::binary);
        // Drops the instance an earlier test may have used, so its asset root and search paths
        // don't carry over.
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setAssetRoot(dir_.string());
        FileUtils::getInstance()->setSearchPaths({""});
        AudioEngine::end();
    }
    void TearDown() override {
        // The engine ends before its files are deleted.
        AudioEngine::end();
        FileUtils::destroyInstance();
        fs::remove_all(dir_);
    }

    fs::path dir_;
};

} // namespace

TEST_F(AudioTest, TheRecorderSeesEveryCallWithItsArguments) {
    // Must exist before the first call. It only notes what it is asked, so coin.mp3, jump.mp3 and
    // level.mp3 need not exist in the folder.
    AudioRecorder rec;
    AudioEngine::preloadEffect("sounds/coin.mp3");
    unsigned id = AudioEngine::playEffect("sounds/coin.mp3", true, 1.5f, -0.5f, 0.25f);
    AudioEngine::stopEffect(id);
    AudioEngine::playEffect("sounds/jump.mp3");
    AudioEngine::pauseAllEffects();
    AudioEngine::resumeAllEffects();
    AudioEngine::stopAllEffects();
    AudioEngine::setBackgroundMusicVolume(0.3f);
    AudioEngine::playBackgroundMusic("music/level.mp3", true);
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());
    AudioEngine::pauseBackgroundMusic();
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());
    AudioEngine::resumeBackgroundMusic();
    EXPECT_TRUE(rec.isMusicPlaying());
    AudioEngine::stopBackgroundMusic(true);
    EXPECT_FALSE(rec.isMusicPlaying());

    using Op = AudioRecorder::Op;
    // Twelve commands are expected; the isBackgroundMusicPlaying() queries made in between leave
    // no entry.
    const Op expected[] = {Op::PreloadEffect,  Op::PlayEffect,      Op::StopEffect,
                           Op::PlayEffect,     Op::PauseAllEffects, Op::ResumeAllEffects,
                           Op::StopAllEffects, Op::SetMusicVolume,  Op::PlayMusic,
                           Op::PauseMusic,     Op::ResumeMusic,     Op::StopMusic};
    // Fatal on a mismatch, because the code below indexes the calls by position.
    ASSERT_EQ(rec.calls().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(rec.calls()[i].op, expected[i])
            << i << ": " << engine::RecordingAudioBackend::opName(rec.calls()[i].op);
    }
    const auto& play = rec.calls()[1];
    EXPECT_EQ(play.file, "sounds/coin.mp3");
    EXPECT_TRUE(play.loop);
    // Exact comparison works because the values pass through unchanged; a gain is scaled only by
    // the player's share, which is full here.
    EXPECT_EQ(play.pitch, 1.5f);
    EXPECT_EQ(play.pan, -0.5f);
    EXPECT_EQ(play.gain, 0.25f);
    // The id that playEffect returned must be the one that reaches the back end's stop.
    EXPECT_EQ(rec.calls()[2].id, id);
    EXPECT_EQ(rec.calls()[3].gain, 1.0f); // defaults
    EXPECT_FALSE(rec.calls()[3].loop);
    EXPECT_EQ(rec.lastMusic(), "music/level.mp3");
    EXPECT_EQ(rec.musicVolume(), 0.3f);
    EXPECT_TRUE(rec.calls().back().releaseData);
    EXPECT_EQ(rec.count(Op::PlayEffect, "sounds/jump.mp3"), 1u);
    // Counts plays only: coin.mp3 was also preloaded, yet is listed once.
    EXPECT_EQ(rec.effectsPlayed(),
              (std::vector<std::string>{"sounds/coin.mp3", "sounds/jump.mp3"}));
}

TEST_F(AudioTest, ThePlayersLevelsScaleWhatTheGameAsksFor) {
    AudioRecorder rec;
    // Music share first, effects share second: 0.3 * 0.5 gives 0.15 and 0.8 * 0.25 gives 0.2.
    // Setting the shares records no call ahead of those two, so they sit at 0 and 1.
    AudioEngine::setPlayerShares(0.5f, 0.25f);
    AudioEngine::setBackgroundMusicVolume(0.3f);
    AudioEngine::playEffect("sounds/coin.mp3", false, 1.0f, 0.0f, 0.8f);
    AudioEngine::setPlayerShares(1.0f, 1.0f);
    // The volume is asked for again under full shares, so the recorder's last value must be the
    // unscaled 0.3.
    AudioEngine::setBackgroundMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(rec.calls().at(0).volume, 0.15f);
    EXPECT_FLOAT_EQ(rec.calls().at(1).gain, 0.2f);
    EXPECT_FLOAT_EQ(rec.musicVolume(), 0.3f); // full again
}

TEST_F(AudioTest, SdlMixerDecodesARealMp3UnderTheDummyDriver) {
    // The constructor opens the device. Mix_LoadWAV below depends on that, since it converts the
    // sound to the device's format.
    SdlMixerAudioBackend mixer;
    ASSERT_TRUE(mixer.isOpen());
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");

    // The decoded tone is as long and as loud as what was encoded.
    Mix_Chunk* chunk = Mix_LoadWAV((dir_ / "sounds/tone.mp3").c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    // One sample for every channel. With 16-bit stereo that is 4 bytes, so half a second at 44100
    // Hz would be 88200 bytes.
    size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    double seconds = static_cast<double>(chunk->alen) / static_cast<double>(frameBytes) / rate;
    // The encoder adds its delay and pads to whole frames: up to three 1152-sample frames.
    EXPECT_NEAR(seconds, kToneSeconds + 0.04, 0.05);
    // The cast below is only right for signed 16-bit samples in native byte order.
    ASSERT_EQ(format, AUDIO_S16SYS);
    const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
    int peak = 0;
    // alen counts bytes, two to a sample; the channels are interleaved, so this scans them all.
    for (size_t i = 0; i < chunk->alen / 2; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    // Accepts 12800 to 19200: the codec is lossy, but a wrong scale or a silent result falls
    // outside.
    EXPECT_GT(peak, kToneAmplitude * 8 / 10);
    EXPECT_LT(peak, kToneAmplitude * 12 / 10);
    Mix_FreeChunk(chunk);

    // Through the back end, by asset name: cached once, played, stopped.
    EXPECT_TRUE(mixer.preloadEffect("sounds/tone.mp3"));
    // Kept for comparison: after two more plays the size must be the same, which shows that they
    // share one decoded copy.
    size_t cached = mixer.cachedEffectBytes("sounds/tone.mp3");
    EXPECT_GT(cached, 0u);
    unsigned a = mixer.playEffect("sounds/tone.mp3", false, 1.0f, 0.5f, 0.8f);
    unsigned b = mixer.playEffect("sounds/tone.mp3", true, 1.0f, 0.0f, 1.0f);
    // Id 0 means nothing was played.
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(mixer.cachedEffectBytes("sounds/tone.mp3"), cached);
    // At least one rather than two, since the half-second one-shot may already have ended while
    // the looping one goes on.
    EXPECT_GE(Mix_Playing(-1), 1);
    mixer.stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
    mixer.unloadEffect("sounds/tone.mp3");
    EXPECT_EQ(mixer.cachedEffectBytes("sounds/tone.mp3"), 0u);

    // Music: play, pause, resume, stop keeping the data, play again, stop releasing it.
    mixer.setBackgroundMusicVolume(0.3f);
    mixer.playBackgroundMusic("sounds/tone.mp3", true);
    EXPECT_TRUE(mixer.isBackgroundMusicPlaying());
    // Passing -1 reads the volume without changing it. On SDL_mixer's scale of 128, 0.3 becomes
    // 38.4, and adding 0.5 before truncation rounds it to 38.
    EXPECT_EQ(Mix_VolumeMusic(-1), static_cast<int>(0.3f * MIX_MAX_VOLUME + 0.5f));
    mixer.pauseBackgroundMusic();
    // Paused must count as not playing here, although SDL_mixer's own Mix_PlayingMusic still
    // reports paused music as playing.
    EXPECT_FALSE(mixer.isBackgroundMusicPlaying());
    mixer.resumeBackgroundMusic();
    EXPECT_TRUE(mixer.isBackgroundMusicPlaying());
    // Stopping with false keeps the data, and the next play must work from that state too.
    mixer.stopBackgroundMusic(false);
    EXPECT_FALSE(mixer.isBackgroundMusicPlaying());
    mixer.playBackgroundMusic("sounds/tone.mp3", false);
    EXPECT_TRUE(mixer.isBackgroundMusicPlaying());
    mixer.stopBackgroundMusic(true);
    EXPECT_FALSE(mixer.isBackgroundMusicPlaying());
}

TEST_F(AudioTest, MissingOrUndecodableFilesLogOneLineAndPlayNothing) {
    SdlMixerAudioBackend mixer;
    ASSERT_TRUE(mixer.isOpen());
    for (const char* file :
         {"sounds/missing.mp3", "sounds/garbage.mp3", "sounds/empty.mp3", "../outside.mp3"}) {
        SCOPED_TRACE(file);
        // A fresh capture for every file, so the count below covers this file's three attempts
        // alone.
        LogCapture logs;
        EXPECT_EQ(mixer.playEffect(file, false, 1, 0, 1), 0u);
        EXPECT_EQ(mixer.playEffect(file, true, 1, 0, 1), 0u);
        EXPECT_FALSE(mixer.preloadEffect(file));
        // Three failed attempts, one line: the back end has to remember which files failed, or a
        // sound repeated in play would flood the log.
        EXPECT_EQ(logs.count(file), 1u);
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
    // Starts like a tagged mp3 but holds no audio, so looking at the first bytes alone would not
    // reject it.
    std::ofstream(dir_ / "sounds/broken-music.mp3", std::ios::binary) << "ID3 and then nothing";
    for (const char* file : {"music/missing.mp3", "sounds/broken-music.mp3"}) {
        SCOPED_TRACE(file);
        LogCapture logs;
        mixer.playBackgroundMusic(file, true);
        EXPECT_FALSE(mixer.isBackgroundMusicPlaying());
        mixer.playBackgroundMusic(file, false);
        EXPECT_FALSE(mixer.isBackgroundMusicPlaying());
        EXPECT_EQ(logs.count(file), 1u);
    }
    // A good file still plays after the failures.
    mixer.playBackgroundMusic("sounds/tone.mp3", true);
    EXPECT_TRUE(mixer.isBackgroundMusicPlaying());
}

TEST_F(AudioTest, SdlMixerTakesAbsolutePathsAsTheyAre) {
    SdlMixerAudioBackend mixer;
    ASSERT_TRUE(mixer.isOpen());
    // Already includes the asset folder, so joining it to the asset root again would point
    // nowhere.
    const std::string tone = (dir_ / "sounds/tone.mp3").string();
    EXPECT_TRUE(mixer.preloadEffect(tone));
    EXPECT_GT(mixer.cachedEffectBytes(tone), 0u);
    const std::string absent = (dir_ / "sounds/absent.mp3").string();
    // Starts after the good preload; the two failing calls below must together log one line.
    LogCapture logs;
    EXPECT_FALSE(mixer.preloadEffect(absent));
    EXPECT_EQ(mixer.playEffect(absent, false, 1, 0, 1), 0u);
    EXPECT_EQ(logs.count("not found"), 1u);
}

TEST_F(AudioTest, SdlImageDecodesWebp) {
    // Distinct colours and alphas, so a swapped channel or a flipped row shows.
    const int w = 4, h = 3;
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The values stay in byte range: the pixel at x 3, y 2 is 180, 200, 168, 135. Alpha
            // never reaches 0, where an encoder may drop the colour.
            rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 60), static_cast<uint8_t>(y * 100),
                                     static_cast<uint8_t>(200 - x * 10 - y),
                                     static_cast<uint8_t>(255 - x * y * 20)});
        }
    }
    std::string path = (dir_ / "pic.webp").string();
    // Lossless, because the pixels are compared for equality further down.
    ASSERT_TRUE(writeLosslessWebp(path, rgba, w, h));

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The decoder picks its own pixel format; RGBA32 means the bytes R, G, B, A in memory on
    // either endianness, matching the source array.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made a new surface, so the first can go, and it goes before the assertion
    // that might leave the test.
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, w);
    EXPECT_EQ(s->h, h);
    for (int y = 0; y < h; ++y) {
        // Rows are pitch bytes apart, which may be more than w * 4, while the source array is
        // packed without gaps.
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) {
                EXPECT_EQ(row[x * 4 + c], rgba[static_cast<size_t>((y * w + x) * 4 + c)])
                    << x << "," << y << " channel " << c;
            }
        }
    }
    SDL_FreeSurface(s);
}

namespace {

// Reads raw bytes without skipping whitespace. A file that can't be opened gives an empty vector.
std::vector<uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// The frame walk takes what the encoder writes and refuses what a decoder would only grumble
// about on the console.
TEST_F(AudioTest, DamagedMp3StreamsAreRefusedBeforeTheDecoder) {
    const std::vector<uint8_t> tone = readAll(dir_ / "sounds/tone.mp3");
    ASSERT_GT(tone.size(), 1000u);
    // The length of the first frame is also the offset of the second one's header, which a case
    // below overwrites.
    const size_t first = engine::Mp3Check::frameLength(tone.data());
    ASSERT_GT(first, 0u);
    // Applies the change to a copy of the tone, so no case sees another's damage.
    auto with = [&](auto change) {
        std::vector<uint8_t> bytes = tone;
        change(bytes);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* problem; // empty: sound
    };
    // An ID3v2 header is ten bytes, the last four giving the size at 7 bits each. Here that is 5,
    // matching the five bytes after it.
    std::vector<uint8_t> id3 = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 5, 1, 2, 3, 4, 5};
    std::vector<uint8_t> tagged = id3;
    tagged.insert(tagged.end(), tone.begin(), tone.end());
    // An ID3v1 tag is the last 128 bytes of a file and begins with "TAG".
    std::vector<uint8_t> trailer(128, ' ');
    std::memcpy(trailer.data(), "TAG", 3);
    const Case cases[] = {
        {"the encoder's file", tone, ""},
        {"with ID3 tags before and after", with([&](auto& b) {
             b.insert(b.begin(), id3.begin(), id3.end());
             b.insert(b.end(), trailer.begin(), trailer.end());
         }),
         ""},
        {"random bytes", std::vector<uint8_t>(4096, 0x5a), "no MPEG audio frame at byte 0"},
        {"cut in its last frame", with([](auto& b) { b.resize(b.size() - 7); }), "cut short"},
        {"a frame overwritten", with([&](auto& b) { std::fill_n(b.begin() + first, 8, 0x13); }),
         "no MPEG audio frame"},
        {"junk after the frames", with([](auto& b) { b.push_back('x'); }), "no MPEG audio frame"},
        {"empty", {}, "no MPEG audio frame"},
        {"a tag longer than the file",
         {'I', 'D', '3', 4, 0, 0, 0, 0x7f, 0, 0},
         "ID3 tag runs past"},
        {"the free format", {0xff, 0xfb, 0x00, 0xc4, 0, 0, 0, 0}, "no MPEG audio frame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty case may pass a null pointer with size 0, so the walk must go by the size.
        const std::string problem = engine::Mp3Check::problem(c.bytes.data(), c.bytes.size());
        // Sound streams need their own branch: searching for an empty string succeeds in any text,
        // so a false alarm would pass.
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
}

// A damaged file is named once in a warning and never reaches the decoder; the console shows
// the game's own line only.
TEST_F(AudioTest, ADamagedMp3IsNamedOnceAndNotPlayed) {
    std::vector<uint8_t> bytes = readAll(dir_ / "sounds/tone.mp3");
    // The cut has to fall inside a frame; on a frame boundary the rest would be a shorter but
    // sound stream.
    bytes.resize(bytes.size() / 2 + 3);
    std::ofstream(dir_ / "sounds/cut.mp3", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    SdlMixerAudioBackend mixer;
    ASSERT_TRUE(mixer.isOpen());
    tolvane::test::LogCapture logs;
    // LogCapture takes the game's own warnings, so text arriving on stderr would come from the
    // decoder.
    testing::internal::CaptureStderr();
    // The two files alternate for three rounds, so remembering only the latest failure would log
    // more than one warning for each.
    for (int i = 0; i < 3; ++i) {
        mixer.playBackgroundMusic("sounds/cut.mp3", false);
        mixer.playEffect("sounds/garbage.mp3", false, 1.0f, 0.0f, 1.0f);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(logs.countAt(engine::LogLevel::Warning, "cut.mp3 is damaged"), 1u);
    EXPECT_EQ(logs.countAt(engine::LogLevel::Warning, "garbage.mp3 is damaged"), 1u);
    EXPECT_FALSE(mixer.isBackgroundMusicPlaying());
}

// Every sound and track the game ships passes the walk (else it would never be played).
TEST(Mp3CheckTest, EveryShippedMp3IsSound) {
    const char* pack = std::getenv("TOLVANE_ASSET_DIR");
    // Fatal, since the directory walk below can't be given a null path.
    ASSERT_NE(pack, nullptr);
    size_t checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(pack)) {
        if (entry.path().extension() != ".mp3") {
            continue;
        }
        const std::vector<uint8_t> bytes = readAll(entry.path());
        // Not fatal, so one run names every damaged file.
        EXPECT_EQ(engine::Mp3Check::problem(bytes.data(), bytes.size()), "") << entry.path();
        ++checked;
    }
    // Keeps an empty or wrong folder from passing without a single file checked.
    EXPECT_GT(checked, 20u);
}
